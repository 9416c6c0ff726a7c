// The battle's side of the hero-role figure link (see core/hero_role_figure_link.h).
#pragma once

namespace qc {

void InstallHeroRoleFigureLink();

}  // namespace qc
