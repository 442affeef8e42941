// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor window: writes a title and body text onto one picture of a label.
// The picture shows on the left, stretched and placed per slot; the tools for the title's
// and the body's face, size and colour, the tabs, the sample and the buttons are on the right.
#pragma once

#include "model/EditorSlot.h"
#include "ui/AppWindow.h"
#include "ui/Controls.h"

#include <QColor>
#include <QLabel>
#include <QSpinBox>
#include <QTextEdit>

namespace tessaroo {

class InsertTextWindow;
class Label;
class SimpleComboBox;

class TextEditorWindow : public AppWindow
{
    Q_OBJECT
public:
    // The editor works on the label's current picture.
    TextEditorWindow(Label& label, Platform& platform, QWidget* parent = nullptr);
    // The window holding the body text, which floats beside the editor.
    void setInsertTextWindow(InsertTextWindow* window) { m_insertText = window; }

    // Opens the label's current picture: sizes start again at 8, the lists at their first
    // entries; an empty slot or a JPEG picture is refused with a message.
    void openCurrentPicture();

    // --- controls ---
    BevelPanel* pictureFrame;
    PictureView *pictureView, *maskView;
    BevelPanel* toolsPanel;
    SimpleComboBox *fontList, *sizeList, *colorList;
    QLabel *fontCaption, *colorCaption, *sizeCaption, *tabsCaption, *sampleCaption, *titleCaption;
    QSpinBox* tabsField;
    BevelPanel* samplePanel;
    FlatButton *acceptButton, *applyButton, *resetButton, *cancelButton, *saveButton,
        *insertTextButton;
    QTextEdit* titleBox;
    QLabel *bodyFaceLabel, *titleFaceLabel, *bodySizeLabel, *titleSizeLabel;
    QImage statusIcon; // the colour-wheel icon of the status bar
    StatusBar* statusBar;

    // --- state ---
    int textTarget = 0; // the part the lists act on: 0 the title, 1 the body
    int titleSize = 0;
    int bodySize = 0;
    QColor titleColor = Qt::black;
    QColor bodyColor = Qt::black;
    QString titleFace; // empty: none chosen
    QString bodyFace;

    // --- handlers ---
    void fontPicked();  // a face picked
    void sizePicked();  // a size picked
    void colorPicked(); // a colour picked
    void titleBoxPressed();
    void drawStatusIcon(QPainter& statusBar);
    void showInsertText(); // "Click here to insert text"
    void apply();          // Apply
    void reset();          // Reset
    void accept();         // Accept
    void cancel();         // Cancel
    void save();           // Save ...

    // The slot named by the label's model and current picture.
    std::optional<EditorSlot> currentSlot() const;
    // The slot's picture without text: for a CD the slot's picture as it is now, cut
    // to the CD shape; for a case insert the slot's file read again. Throws Error when it is
    // no bitmap or cannot be read.
    QImage cleanPicture(const EditorSlot& slot) const;

protected:
    bool canClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    // The part the lists act on, if its box holds text.
    bool titleIsTarget() const;
    bool bodyIsTarget() const;
    void showTitleStatus();
    void setPreviewSize(int size);
    // The size list's selected entry as a number, or fallback when none is selected.
    int selectedSize(int fallback) const;

    Label& m_label;
    InsertTextWindow* m_insertText = nullptr;
};

} // namespace tessaroo
