#!/usr/bin/python3
"""pikorem-cli --notify against a stand-in notification service on a private
session bus (python3-dbusmock's notification_daemon template): what it sends,
when it sends nothing, and that a missing bus or service breaks nothing.

Usage: cli_notify_test.py PIKOREM_CLI
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import dbus
import dbusmock

CLI = None


class Sandbox:
    """Drives C: and E: in a temporary folder, a settings file that backs up
    the pictures of C:\\One to E:\\Backup."""

    def __init__(self, extra='', sources='C:\\One'):
        self.root = tempfile.mkdtemp(prefix='pikorem-notify-')
        for drive in ('c', 'e'):
            os.makedirs(os.path.join(self.root, drive))
        os.makedirs(os.path.join(self.root, 'c', 'One'))
        os.makedirs(os.path.join(self.root, 'e', 'Backup'))
        with open(os.path.join(self.root, 'c', 'One', 'a.jpg'), 'w') as f:
            f.write('one')
        self.ini = os.path.join(self.root, 'c', 'Pikorem.Ini')
        with open(self.ini, 'w', encoding='utf-8') as f:
            f.write('[Drives]\nC=%s\nE=%s\n' % (os.path.join(self.root, 'c'),
                                                os.path.join(self.root, 'e')))
            f.write('[Source]\nImage=On\nDir=%s\n[Dest]\nDir=E:\\Backup\nSame=3\n' % sources)
            f.write(extra)

    def history(self):
        path = os.path.join(self.root, 'c', 'PikoremHistory', 'history.txt')
        with open(path, encoding='utf-8') as f:
            return f.read().splitlines()

    def remove(self):
        shutil.rmtree(self.root)


def run_cli(ini, env_changes):
    env = dict(os.environ)
    env['LANG'] = 'ja_JP.UTF-8'
    env.pop('LC_ALL', None)
    env.pop('LC_MESSAGES', None)
    for key, value in env_changes.items():
        if value is None:
            env.pop(key, None)
        else:
            env[key] = value
    return subprocess.run([CLI, '--ini', ini, '--notify'], env=env, capture_output=True,
                          timeout=60)


class WithService(dbusmock.DBusTestCase):

    @classmethod
    def setUpClass(cls):
        cls.start_session_bus()

    def setUp(self):
        self.mock, self.daemon = self.spawn_server_template(
            'notification_daemon', {}, stdout=subprocess.DEVNULL)

    def tearDown(self):
        self.mock.terminate()
        self.mock.wait()

    def notices(self, extra, sources='C:\\One'):
        box = Sandbox(extra, sources)
        try:
            self.daemon.ClearCalls(dbus_interface=dbusmock.MOCK_IFACE)
            result = run_cli(box.ini, {'DBUS_SESSION_BUS_ADDRESS': os.environ['DBUS_SESSION_BUS_ADDRESS']})
            calls = self.daemon.GetMethodCalls('Notify', dbus_interface=dbusmock.MOCK_IFACE)
            return result, [call[1] for call in calls], box.history()
        finally:
            box.remove()

    def test_a_success_is_told_when_asked(self):
        result, calls, history = self.notices('[History]\nNotifySuccess=On\n')
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(calls), 1)
        app, replaces, icon, summary, body, actions, hints, timeout = calls[0]
        self.assertEqual(str(summary), 'ピコレム')
        self.assertEqual(str(body), 'バックアップ完了: コピー 1、失敗 0')
        self.assertEqual(int(hints['urgency']), 1)
        self.assertEqual(len(history), 1)

    def test_a_success_is_not_told_by_default(self):
        result, calls, history = self.notices('')
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(calls, [])
        self.assertEqual(len(history), 1)

    def test_a_failure_is_always_told_failures_first_and_urgent(self):
        result, calls, history = self.notices('[History]\nNotifySuccess=Off\n',
                                              sources='C:\\One, C:\\Missing')
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(len(calls), 1)
        self.assertEqual(str(calls[0][4]), 'バックアップ失敗: 失敗 0、ない検索フォルダ 1、失敗 計 1 件、コピー 1')
        self.assertEqual(int(calls[0][6]['urgency']), 2)
        self.assertEqual(len(history), 1)


class WithoutService(unittest.TestCase):

    def check_quiet_success(self, env_changes):
        box = Sandbox('[History]\nNotifySuccess=On\n')
        try:
            result = run_cli(box.ini, env_changes)
            self.assertEqual(result.returncode, 0, result.stderr)
            # The final status, nothing about a notice.
            self.assertEqual(result.stderr.decode().splitlines()[-1], 'コピー終了!!')
            self.assertEqual(len(box.history()), 1)
        finally:
            box.remove()

    def test_no_bus_at_all(self):
        self.check_quiet_success({'DBUS_SESSION_BUS_ADDRESS': None, 'XDG_RUNTIME_DIR': None})

    def test_a_bus_that_is_not_there(self):
        self.check_quiet_success({'DBUS_SESSION_BUS_ADDRESS': 'unix:path=/nonexistent/bus'})


class BusWithoutService(dbusmock.DBusTestCase):

    @classmethod
    def setUpClass(cls):
        cls.start_session_bus()

    def test_a_bus_without_a_notification_service(self):
        WithoutService.check_quiet_success(
            self, {'DBUS_SESSION_BUS_ADDRESS': os.environ['DBUS_SESSION_BUS_ADDRESS']})


if __name__ == '__main__':
    CLI = sys.argv.pop(1)
    unittest.main()
