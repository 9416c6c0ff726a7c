// The demo's digit strips of the floating fight numbers: entries "610".."623" of
// "pic\FlashPic01.mrg", with "612" only in "pic\FlashPic02.mrg" (the fallback archive).
#pragma once

#include <filesystem>
#include <string>

namespace qc::demo {

bool WriteDemoFightNumbers(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
