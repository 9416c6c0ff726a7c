"""The rules of scripts/not-built's check, case by case, and the tree itself (run by ctest)."""
import importlib.machinery
import importlib.util
import pathlib
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
loader = importlib.machinery.SourceFileLoader("not_built", str(ROOT / "scripts" / "not-built"))
spec = importlib.util.spec_from_loader("not_built", loader)
not_built = importlib.util.module_from_spec(spec)
loader.exec_module(not_built)


def offences(rel, text):
    return list(not_built.offences(rel, not_built.without_comments(text)))


class CheckRules(unittest.TestCase):
    def test_cases(self):
        # (file under the root, its text, a word of the offence or None)
        cases = [
            ("src/a/x.cpp", 'void F() { LogNotBuilt("economy", "the stall window"); }', None),
            ("src/a/x.cpp", 'void F(int n) { LogNotBuilt("games", "kind " + std::to_string(n)); }', None),
            ("src/a/x.cpp", 'bool F() { return (LogNotBuilt("scene", "ship conditions"), true); }', None),
            ("src/a/x.cpp", 'void F(int n) {\n    LogNotBuilt("games",\n                "a long name " + S(n));\n}', None),
            # Forwarders: the callers' words are passed on, the sites hide.
            ("src/a/x.cpp", 'void Fw(const char* o, const char* w) { LogNotBuilt(o, w); }', "owner passed in"),
            ("src/a/x.cpp", 'void Fw(const char* w) { LogNotBuilt("lottery windows", w); }', "operation passed in"),
            ("src/a/x.cpp", 'void Fw(std::string w) { LogNotBuilt("x", std::string(w) + S()); }', "operation passed in"),
            # Another logger with the words.
            ("src/a/x.cpp", 'void F() { LogWarning("not built: the teleport prompt"); }', "without LogNotBuilt"),
            ("src/a/x.h", 'inline void F() { LogInfo("the prompt is not built yet"); }', "without LogNotBuilt"),
            # Comments and the allowed places say what they like.
            ("src/a/x.cpp", '// the window is not built: LogNotBuilt(owner, what)\nvoid F() {}', None),
            ("src/a/x.cpp", '/* not built */ int x = 0;', None),
            ("src/net/msg_registry.cpp", 'void F() { LogInfo("dropped: its handler is not built yet"); }', None),
            ("src/scene/scene_npc_services.cpp", 'void F(std::string_view o) { LogNotBuilt(std::string(o), "x"); }', None),
        ]
        for rel, text, expected in cases:
            with self.subTest(text=text):
                found = offences(rel, text)
                if expected is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(expected, found[0])
                    self.assertIn(rel + ":", found[0])

    def test_sites_are_listed_with_their_owner(self):
        text = 'void F() {\n    LogNotBuilt("economy", "the stall window");\n}\n'
        calls = list(not_built.calls(not_built.without_comments(text)))
        self.assertEqual([(owner, operation) for _, owner, operation, _ in calls], [("economy", "the stall window")])

    def test_the_tree_logs_not_built_only_through_its_sites(self):
        self.assertEqual(not_built.check(ROOT / "src"), [])


if __name__ == "__main__":
    unittest.main()
