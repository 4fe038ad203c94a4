#!/usr/bin/env python3
"""The include-tier check on a copy of the tree: clean as it is, failing on planted includes."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_tiers  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class CheckTiersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.mkdtemp(prefix="pinvale-tiers-")
        cls.tree = os.path.join(cls.temp, "tree")
        os.makedirs(os.path.join(cls.tree, "docs"))
        shutil.copy(os.path.join(ROOT, "docs", "ARCHITECTURE.md"), os.path.join(cls.tree, "docs"))
        for top in ("src", "server", "tools"):
            shutil.copytree(os.path.join(ROOT, top), os.path.join(cls.tree, top))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.temp)

    def plant(self, relative, include):
        """Appends an include to a file of the copy for the length of one sub-test."""
        path = os.path.join(self.tree, relative)
        with open(path, encoding="utf-8") as f:
            original = f.read()
        self.addCleanup(write, path, original)
        write(path, original + f'#include "{include}"\n')
        return original.count("\n") + 1

    def list_debt(self, relative, header):
        """Adds a row to the copy's known upward includes for the length of one test."""
        doc = os.path.join(self.tree, "docs", "ARCHITECTURE.md")
        with open(doc, encoding="utf-8") as f:
            original = f.read()
        self.addCleanup(write, doc, original)
        heading = original.index(check_tiers.DEBTS_HEADING)
        separator = original.index("|---|---|\n", heading) + len("|---|---|\n")
        write(doc, original[:separator] + f"| `{relative}` | `{header}` |\n" + original[separator:])

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(check_tiers.check(self.tree), [])

    def test_an_include_of_a_higher_tier_fails_naming_file_and_line(self):
        cases = [
            # (file, include, tier of the file, tier of the header)
            ("src/services/LoginCtrl.cpp", "game/AppMain.h", "services", "game"),
            ("src/channel/ChannelMgr.cpp", "game/MainLauncher.h", "services", "game"),
            ("src/framework/dispatcher/DispatcherMgr.cpp", "net/WSNetDispatcher.h", "framework", "net"),
            ("src/framework/launch/App.cpp", "resources/ResMgr.h", "framework", "resources"),
            ("src/engine/Scene.cpp", "../framework/Delegate.h", "engine", "framework"),
            ("server/Server.cpp", "engine/Runtime.h", "server", "engine"),
            # Inside the game tier: gameplay -> ui -> rewards -> game, never back.
            ("src/gameplay/BallThrowHelper.cpp", "ui/Interface.h", "gameplay", "ui"),
            ("src/gameplay/CameraController.h", "rewards/GpCardCtrl.h", "gameplay", "rewards"),
            ("src/ui/FlyLabel.cpp", "rewards/GpCardHud.h", "ui", "rewards"),
            ("src/rewards/BalanceWindow.cpp", "game/AppMain.h", "rewards", "game"),
            ("src/gameplay/Level.cpp", "game/AppMain.h", "gameplay", "game"),
            ("tools/config/ConfigTool.cpp", "game/art/AppIcon.h", "tools", "game"),
        ]
        for relative, include, own, theirs in cases:
            with self.subTest(file=relative, include=include):
                line = self.plant(relative, include)
                problems = check_tiers.check(self.tree)
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(f"{relative}:{line}: tier {own} includes "), problems[0])
                self.assertTrue(problems[0].endswith(f" of tier {theirs}"), problems[0])
                self.doCleanups()

    def test_includes_of_the_own_and_lower_tiers_pass(self):
        cases = [
            ("src/game/AppMain.cpp", "services/LoginCtrl.h"),
            ("src/services/LoginCtrl.cpp", "appmsg/CtrlMsg.h"),
            ("src/net/WSNetMgr.cpp", "framework/config/JsonConfigParser.h"),
            ("src/platform/NativeApi.cpp", "engine/Runtime.h"),
            ("src/services/LoginCtrl.cpp", "no/such/header.h"),
            ("src/ui/FlyLabel.cpp", "gameplay/Ball.h"),
            ("src/rewards/BalanceWindow.cpp", "ui/Interface.h"),
            ("src/game/AppMain.cpp", "gameplay/Ball.h"),
        ]
        for relative, include in cases:
            with self.subTest(file=relative, include=include):
                self.plant(relative, include)
                self.assertEqual(check_tiers.check(self.tree), [])
                self.doCleanups()

    def test_the_known_upward_includes_pass_and_are_reported(self):
        self.plant("src/gameplay/Ball.cpp", "ui/Interface.h")
        self.list_debt("src/gameplay/Ball.cpp", "src/ui/Interface.h")
        problems, known = check_tiers.scan(self.tree)
        self.assertEqual(problems, [])
        self.assertIn(("src/gameplay/Ball.cpp", "src/ui/Interface.h"), known)
        self.assertEqual(known, check_tiers.read_debts(os.path.join(self.tree, "docs", "ARCHITECTURE.md")))
        # A listed file gets no pass for another upward include.
        self.plant("src/gameplay/Ball.cpp", "game/AppMain.h")
        self.assertEqual(len(check_tiers.check(self.tree)), 1)

    def test_a_known_upward_include_that_is_gone_fails(self):
        self.list_debt("src/gameplay/Ball.cpp", "src/ui/Interface.h")
        problems = check_tiers.check(self.tree)
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("src/gameplay/Ball.cpp -> src/ui/Interface.h is gone", problems[0])

    def test_a_cycle_in_the_table_is_reported(self):
        doc = os.path.join(self.tree, "docs", "ARCHITECTURE.md")
        with open(doc, encoding="utf-8") as f:
            original = f.read()
        self.addCleanup(write, doc, original)
        write(doc, original.replace("| `engine` | `src/engine/` | |", "| `engine` | `src/engine/` | `platform` |"))
        with self.assertRaisesRegex(check_tiers.TierError, "include each other"):
            check_tiers.check(self.tree)


if __name__ == "__main__":
    unittest.main()
