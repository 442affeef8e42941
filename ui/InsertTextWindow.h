// SPDX-License-Identifier: GPL-3.0-or-later
// The insert-text window: holds the body text that the editor draws under the title. It
// floats on top, usable beside the modal editor window.
// Each line of its box is a body line; one face holds for all of its text.
#pragma once

#include "ui/AppWindow.h"
#include "ui/Controls.h"

#include <QPlainTextEdit>

namespace tessaroo {

class TextEditorWindow;

class InsertTextWindow : public AppWindow
{
    Q_OBJECT
public:
    // The window belongs to the editor window, so that it stays usable while the editor is
    // shown modally; Apply draws the text there.
    InsertTextWindow(TextEditorWindow& editor, Platform& platform);

    // The text of the box, a body line to each of its lines.
    QString bodyText() const;
    bool holdsText() const;

    void apply();      // Apply
    void quit();       // Quit
    void importText(); // Import Text
    void bodyBoxPressed();

    // Sets the face of all the text of the insert box.
    void setInsertBoxFace(const QString& face);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPlainTextEdit* m_bodyBox;
    BevelPanel* m_buttonBar;
    FlatButton *m_applyButton, *m_quitButton, *m_importButton;

    TextEditorWindow& m_editor;
};

} // namespace tessaroo
