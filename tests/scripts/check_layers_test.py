"""The rules of scripts/check-layers, case by case (run by ctest)."""
import importlib.machinery
import importlib.util
import pathlib
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers"
loader = importlib.machinery.SourceFileLoader("check_layers", str(SCRIPT))
spec = importlib.util.spec_from_loader("check_layers", loader)
check_layers = importlib.util.module_from_spec(spec)
loader.exec_module(check_layers)


class IncludeRules(unittest.TestCase):
    def test_includes(self):
        # (unit under src/, included header, what the rule says: None or a word of the fault)
        cases = [
            ("world/qo_man.cpp", "core/client_context.h", None),
            ("core/game_set.cpp", "ui/menu_handler.h", None),
            ("core/client_context.cpp", "world/qo_role.h", "higher layer"),
            # The shell sits above every subsystem and below the root.
            ("scene/qo_scenectrl.cpp", "app/qo_stagectrl.h", "higher layer"),
            ("windows/qo_sysform.cpp", "app/main_window.h", "higher layer"),
            ("features/pets/zv_petform.cpp", "app/qo_newroleform.h", "higher layer"),
            ("games/lix_unit.cpp", "app/qo_stagectrl.h", "higher layer"),
            ("app/qo_stagectrl.cpp", "windows/qo_noteform.h", None),
            ("app/main_window.cpp", "features/sea/mav_boat.h", None),
            ("app/main_window.cpp", "root/composition_root.h", "higher layer"),
            ("root/composition_root.cpp", "app/app_module.h", None),
            ("world/qo_man.cpp", "scene/qo_scenectrl.h", "higher layer"),
            ("windows/qo_itemform.cpp", "kungfu/vy_kfmanager.h", None),
            ("kungfu/vy_kfhandle.cpp", "windows/qo_noteform.h", "higher layer"),
            ("battle/jq_main.cpp", "windows/qo_noteform.h", None),
            ("battle/jq_main.cpp", "handlers/qo_rankunion.h", "sibling"),
            ("handlers/contest_handlers.cpp", "battle/jq_main.h", "sibling"),
            ("games/lix_unit.cpp", "features/sea/mav_boat.h", "sibling"),
            ("features/sects/a.cpp", "features/transport/b.h", "sibling"),
            ("features/sects/a.cpp", "features/sects/b.h", None),
            ("features/sects/a.cpp", "games/lix_unit.h", "sibling"),
            ("windows/qo_itemform.cpp", "features/housing/plot_tables.h", "higher layer"),
            ("root/composition_root.cpp", "features/sea/sea_handlers.h", None),
            ("battle/record/jq_fight.h", "battle/war_objects.h", None),
            ("battle/view/battle_frame.cpp", "battle/record/jq_fight.h", None),
            ("battle/rules/fight_command.cpp", "battle/move/paths.h", "battle's order"),
            ("battle/marks/cell_marks.cpp", "battle/ai/fight_ai.h", None),  # same rank
            ("battle/move/paths.cpp", "battle/input/fight_input.h", "battle's order"),
            ("battle/input/fight_input.cpp", "battle/view/battle_frame.h", None),
            ("battle/jq_main.cpp", "battle/input/fight_input.h", None),  # top stands outside
            ("net/qo_comm.cpp", "gtest/gtest.h", None),  # not a layer
        ]
        for unit, header, expected in cases:
            with self.subTest(unit=unit, header=header):
                fault = check_layers.include_fault(pathlib.PurePosixPath(unit), header)
                if expected is None:
                    self.assertIsNone(fault)
                else:
                    self.assertIsNotNone(fault)
                    self.assertIn(expected, fault)


class ExternRule(unittest.TestCase):
    def test_declarations(self):
        # (what follows `extern`, the mutable global's name or None)
        cases = [
            ("Tqo_MsgSender* MsgSender", "MsgSender"),
            ("bool ChatAllowed", "ChatAllowed"),
            ("std::array<uint16_t, 4> Codes", "Codes"),
            ("std::function<void(const ByteString& gbkText)> ConvertedMessageBox",
             "ConvertedMessageBox"),
            ("bool (*QueueServerMessage)(const ByteString& message)", "QueueServerMessage"),
            ("uint8_t Table[16]", "Table"),
            ("const std::array<const char*, 4> Names", None),
            ("const platform::Surface* ScreenshotSource", "ScreenshotSource"),
            ("const char* const kName", None),
            ("constexpr int kCount", None),
            ("void Refresh(int32_t x)", None),
        ]
        for declaration, name in cases:
            with self.subTest(declaration=declaration):
                self.assertEqual(check_layers.extern_name(declaration), name)


if __name__ == "__main__":
    unittest.main()
