#!/usr/bin/env python3
"""The include checker on small made-up trees: it passes a tree that keeps the order and fails,
naming file, line and folders, on each kind of wrong include."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_includes.py')
ORDER = "platform\nframe/views\nframe\neconomy/resources\neconomy/transfer\napp\n"


class Tree:
    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.dir.name, 'src')
        self.order = os.path.join(self.dir.name, 'order.txt')
        with open(self.order, 'w') as f:
            f.write(ORDER)
        for rel, text in files.items():
            path = os.path.join(self.src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)

    def run(self, rule):
        done = subprocess.run([sys.executable, CHECKER, rule, '--src', self.src, '--order-file', self.order],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


GOOD = {
    'platform/scene/engine.h': '#pragma once\n#include <vector>\n',
    'platform/host/native/window_native.cpp': '#include <SDL.h>\n#include "platform/scene/engine.h"\n',
    'frame/views/view.h': '#pragma once\n#include "platform/scene/engine.h"\n',
    'frame/frame_content.cpp': '#include "frame/views/view.h"\n',
    'economy/resources/inventory.h': '#pragma once\n#include "frame/views/view.h"\n#include "unit.h"\n',
    'economy/resources/unit.h': '#pragma once\n',
    'economy/transfer/transfer.cpp': '#include "economy/resources/inventory.h"\n#include <nlohmann/json.hpp>\n',
    'app/main_web.cpp': '#include <emscripten.h>\n#include "economy/transfer/transfer.cpp"\n',
}


class OrderRule(unittest.TestCase):
    def test_a_tree_in_order_passes(self):
        code, out = Tree(GOOD).run('order')
        self.assertEqual(code, 0, out)

    def test_an_include_against_the_order_fails_naming_file_line_and_folders(self):
        files = dict(GOOD)
        files['economy/resources/unit.h'] = '#pragma once\n\n#include "economy/transfer/transfer.cpp"\n'
        code, out = Tree(files).run('order')
        self.assertEqual(code, 1, out)
        self.assertIn('src/economy/resources/unit.h:3:', out)
        self.assertIn('economy/resources may not include economy/transfer', out)

    def test_the_frame_sub_folders_may_not_include_the_frames_own_files(self):
        files = dict(GOOD)
        files['frame/views/view.cpp'] = '#include "frame/frame_content.cpp"\n'
        code, out = Tree(files).run('order')
        self.assertEqual(code, 1, out)
        self.assertIn('frame/views may not include frame,', out)

    def test_a_folder_without_a_place_fails(self):
        files = dict(GOOD)
        files['guidance/arrow.h'] = '#pragma once\n'
        code, out = Tree(files).run('order')
        self.assertEqual(code, 1, out)
        self.assertIn('src/guidance/arrow.h: its folder has no place', out)


class BoundaryRule(unittest.TestCase):
    def test_a_tree_within_bounds_passes(self):
        code, out = Tree(GOOD).run('boundary')
        self.assertEqual(code, 0, out)

    def test_platform_including_the_game_fails(self):
        files = dict(GOOD)
        files['platform/scene/engine.cpp'] = '#include "platform/scene/engine.h"\n#include "frame/views/view.h"\n'
        code, out = Tree(files).run('boundary')
        self.assertEqual(code, 1, out)
        self.assertIn('src/platform/scene/engine.cpp:2:', out)
        self.assertIn('platform may not include the game folder frame', out)

    def test_game_code_including_system_headers_fails(self):
        for header in ('SDL.h', 'SDL2/SDL.h', 'GL/glcorearb.h', 'GLES3/gl3.h', 'EGL/egl.h', 'emscripten.h',
                       'emscripten/html5.h', 'sqlite3.h'):
            files = dict(GOOD)
            files['economy/transfer/transfer.cpp'] = f'#include "economy/resources/inventory.h"\n#include <{header}>\n'
            code, out = Tree(files).run('boundary')
            self.assertEqual(code, 1, header + ': ' + out)
            self.assertIn(f'src/economy/transfer/transfer.cpp:2: includes {header}', out)


if __name__ == '__main__':
    unittest.main()
