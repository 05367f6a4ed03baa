#!/usr/bin/python3
"""The Qt window's desktop notice against a stand-in notification service
(python3-dbusmock's notification_daemon) on a private session bus.

Usage: notify_bus_test.py PIKOREM_UI_TESTS
"""

import os
import subprocess
import sys
import unittest

import dbusmock

UI_TESTS = None


class QtNotice(dbusmock.DBusTestCase):

    @classmethod
    def setUpClass(cls):
        cls.start_session_bus()

    def test_the_notice_reaches_the_service(self):
        mock, daemon = self.spawn_server_template('notification_daemon', {},
                                                  stdout=subprocess.DEVNULL)
        try:
            env = dict(os.environ, QT_QPA_PLATFORM='offscreen', PIKOREM_NOTIFY_BUS='1')
            result = subprocess.run([UI_TESTS, '--gtest_filter=DesktopNotifier.*'], env=env,
                                    capture_output=True, timeout=120)
            self.assertEqual(result.returncode, 0, result.stdout.decode(errors='replace'))
            calls = daemon.GetMethodCalls('Notify', dbus_interface=dbusmock.MOCK_IFACE)
            self.assertEqual(len(calls), 1)
            args = calls[0][1]
            self.assertEqual(str(args[3]), 'ピコレム')
            self.assertEqual(str(args[4]), 'バックアップ失敗: 失敗 2、コピー 118')
            self.assertEqual(int(args[6]['urgency']), 2)
        finally:
            mock.terminate()
            mock.wait()

    def run_case(self, case):
        """Runs AutoRunNotice.`case` beside the service: the Notify calls it made."""
        mock, daemon = self.spawn_server_template('notification_daemon', {},
                                                  stdout=subprocess.DEVNULL)
        try:
            env = dict(os.environ, QT_QPA_PLATFORM='offscreen', PIKOREM_NOTIFY_BUS='1')
            result = subprocess.run([UI_TESTS, '--gtest_filter=AutoRunNotice.' + case],
                                    env=env, capture_output=True, timeout=120)
            out = result.stdout.decode(errors='replace')
            self.assertEqual(result.returncode, 0, out)
            self.assertIn('[  PASSED  ] 1 test', out)
            calls = daemon.GetMethodCalls('Notify', dbus_interface=dbusmock.MOCK_IFACE)
            return [(str(c[1][3]), str(c[1][4]), int(c[1][6]['urgency'])) for c in calls]
        finally:
            mock.terminate()
            mock.wait()

    def test_the_auto_runs_tell_their_end(self):
        cases = [
            ('ASuccessIsToldByDefault', [('ピコレム', 'バックアップ完了: コピー 2、失敗 0', 1)]),
            ('ASuccessIsNotToldWhenTheSettingsSayNo', []),
            ('AFailureIsToldWhateverTheSettings',
             [('ピコレム', 'バックアップ失敗: 失敗 1、コピー 1', 2)]),
            ('ARunFromTheWindowTellsNothing', []),
        ]
        for case, expected in cases:
            with self.subTest(case=case):
                self.assertEqual(self.run_case(case), expected)

    def test_a_refused_auto_run_is_told_as_urgent(self):
        calls = self.run_case('ARefusedStartIsTold')
        self.assertEqual(len(calls), 1)
        self.assertTrue(calls[0][1].startswith('バックアップできませんでした'), calls[0][1])
        self.assertEqual(calls[0][2], 2)

    def test_no_service_is_no_error(self):
        env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
        env.pop('PIKOREM_NOTIFY_BUS', None)
        result = subprocess.run([UI_TESTS, '--gtest_filter=DesktopNotifier.*'], env=env,
                                capture_output=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout.decode(errors='replace'))


if __name__ == '__main__':
    UI_TESTS = sys.argv.pop(1)
    unittest.main()
