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

    // The colour-wheel icon of the status bar.
    const QImage& statusIcon() const { return m_statusIcon; }
    // The part the lists act on: 0 the title, 1 the body.
    int textTarget() const { return m_textTarget; }
    // The title's and the body's size, colour and face (empty: none chosen).
    int titleSize() const { return m_titleSize; }
    int bodySize() const { return m_bodySize; }
    QColor titleColor() const { return m_titleColor; }
    QColor bodyColor() const { return m_bodyColor; }
    const QString& titleFace() const { return m_titleFace; }
    const QString& bodyFace() const { return m_bodyFace; }

    // The window holding the body text, which floats beside the editor.
    void setInsertTextWindow(InsertTextWindow* window) { m_insertText = window; }

    // Opens the label's current picture: sizes start again at 8, the lists at their first
    // entries; an empty slot or a JPEG picture is refused with a message.
    void openCurrentPicture();

    // --- handlers ---
    void fontPicked();  // a face picked
    void sizePicked();  // a size picked
    void colorPicked(); // a colour picked
    void titleBoxPressed();
    // The body becomes the part the lists act on (the insert-text box was pressed).
    void chooseBody();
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
    Picture cleanPicture(const EditorSlot& slot) const;

protected:
    bool canClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BevelPanel* m_pictureFrame;
    PictureView *m_pictureView, *m_maskView;
    BevelPanel* m_toolsPanel;
    SimpleComboBox *m_fontList, *m_sizeList, *m_colorList;
    QLabel *m_fontCaption, *m_colorCaption, *m_sizeCaption, *m_tabsCaption, *m_sampleCaption,
        *m_titleCaption;
    QSpinBox* m_tabsField;
    BevelPanel* m_samplePanel;
    FlatButton *m_acceptButton, *m_applyButton, *m_resetButton, *m_cancelButton, *m_saveButton,
        *m_insertTextButton;
    QTextEdit* m_titleBox;
    QLabel *m_bodyFaceLabel, *m_titleFaceLabel, *m_bodySizeLabel, *m_titleSizeLabel;
    QImage m_statusIcon;
    StatusBar* m_statusBar;
    int m_textTarget = 0;
    int m_titleSize = 0;
    int m_bodySize = 0;
    QColor m_titleColor = Qt::black;
    QColor m_bodyColor = Qt::black;
    QString m_titleFace;
    QString m_bodyFace;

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
