// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor windows (placeholder until the window tests are written).
#include <QTest>
class TextEditorWindowTest : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TextEditorWindowTest)
#include "test_texteditor_window.moc"
