// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor window: its layout, the font, size and colour lists, the choice of the part
// they act on, the status bar and the closing rule.
#include "ui/TextEditorWindow.h"

#include "model/CdMask.h"
#include "model/EditorLists.h"
#include "model/EditorText.h"
#include "ui/CaptionButton.h"
#include "ui/InsertTextWindow.h"
#include "ui/Platform.h"
#include "ui/SimpleComboBox.h"

#include <QConicalGradient>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTextCharFormat>

namespace tessaroo {

namespace {

// Sizes above this are previewed at 28. For example, a size of 72 sets the sample font to
// characterHeight(28).
constexpr int kPreviewMaxSize = 28;
// The prefix shared by the status bar text and the insert window's title.
const QString kFont = QStringLiteral("Font :");

// The status bar icon is a 15×15 colour wheel. Its conical gradient runs through six hues and
// returns to red at 1, so the wheel shows no seam; a 4-pixel white dot marks the centre.
QImage colorWheel()
{
    QImage icon(15, 15, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    QConicalGradient wheel(7.5, 7.5, 0);
    const QColor hues[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};
    for (int i = 0; i < 6; ++i)
        wheel.setColorAt(i / 6.0, hues[i]);
    wheel.setColorAt(1, Qt::red);
    p.setPen(QPen(Qt::black, 0.8));
    p.setBrush(wheel);
    p.drawEllipse(QRectF(0.5, 0.5, 14, 14));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(5.5, 5.5, 4, 4));
    return icon;
}

} // namespace

// Unlike the save dialog, this window's flags include a close button, and closing goes through
// canClose.
TextEditorWindow::TextEditorWindow(Label& label, Platform& platform, QWidget* parent)
    : AppWindow(platform, parent,
                Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint),
      m_label(label)
{
    setObjectName(QStringLiteral("TextEditorWindow"));
    setWindowTitle(QStringLiteral("ZidoVAruviz"));
    setClientSize(744, 474);
    buildLayout();
}

void TextEditorWindow::buildLayout()
{
    // Only a position is given, so adjustSize sizes each caption to its text.
    auto label = [](QWidget* parent, const char* name, int x, int y, const QString& text) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    auto button = [](QWidget* parent, const char* name, int x, int y, int w, int h,
                     const QString& caption, QStyle::StandardPixmap glyph) {
        return captionButton(parent, name, QRect(x, y, w, h), caption, glyph);
    };
    // A list's edit line and entries are named for assistive technology by what they choose.
    auto list = [this](QWidget* parent, const char* name, int x, int y, int w, int h,
                       const QString& chooses) {
        // The combo box splits its given height into the 21-pixel edit line and the list below it.
        auto* c = place(new SimpleComboBox(platform(), parent), x, y, w, h);
        c->setObjectName(QLatin1String(name));
        c->setAccessibleName(chooses);
        c->editLine()->setAccessibleName(chooses);
        c->list()->setAccessibleName(chooses);
        return c;
    };

    m_pictureFrame = place(new BevelPanel(this), 0, 0, 521, 456);
    m_pictureFrame->setObjectName(QStringLiteral("pictureFrame"));
    m_pictureFrame->setBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::None);
    m_pictureFrame->setColor(Qt::black);
    m_pictureView = place(new PictureView(m_pictureFrame), 8, 24, 505, 409);
    m_pictureView->setObjectName(QStringLiteral("pictureView"));
    m_pictureView->setCursor(Qt::ArrowCursor);
    // The mask view is not placed and starts hidden; it holds the picture from cdMask.
    m_maskView = new PictureView(m_pictureFrame);
    m_maskView->setObjectName(QStringLiteral("maskView"));
    m_maskView->setPicture(Picture::fromImage(cdMask()));
    m_maskView->hide();

    constexpr int kStatusHeight = 19;
    // The tools panel sits against the right edge at x 520 and ends at y 455, which is 474 − 19,
    // above the status bar.
    m_toolsPanel = place(new BevelPanel(this), 744 - 224, 0, 224, 474 - kStatusHeight);
    m_toolsPanel->setObjectName(QStringLiteral("toolsPanel"));
    m_toolsPanel->setBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::None);
    // The label under the font list is created first: the list's box covers it.
    m_fontCaption = label(m_toolsPanel, "fontCaption", 8, 29, QStringLiteral("Name :"));
    m_fontList = list(m_toolsPanel, "fontList", 9, 6, 208, 91, QStringLiteral("Font"));
    m_sizeCaption = label(m_toolsPanel, "sizeCaption", 8, 96, QStringLiteral("Size :"));
    m_sizeList = list(m_toolsPanel, "sizeList", 9, 114, 56, 87, QStringLiteral("Size"));
    // The size list is filled here from fontSizeEntries.
    m_sizeList->setItems(fontSizeEntries());
    m_colorCaption = label(m_toolsPanel, "colorCaption", 72, 96, QStringLiteral("Colors :"));
    m_colorList = list(m_toolsPanel, "colorList", 73, 114, 80, 87, QStringLiteral("Colors"));
    // The names keep the order of colorEntries, so a row in the colour list is also an index into
    // colorEntries, which colorPicked relies on.
    QStringList colors;
    for (const NamedColor& c : colorEntries())
        colors << c.name;
    m_colorList->setItems(colors);
    m_tabsCaption = label(m_toolsPanel, "tabsCaption", 160, 96, QStringLiteral("Tabs :"));
    m_tabsField = place(new QSpinBox(m_toolsPanel), 160, 112, 57, 22);
    m_tabsField->setObjectName(QStringLiteral("tabsField"));
    m_tabsField->setAccessibleName(QStringLiteral("Tabs"));
    // The tab field accepts 1 to 5000 and starts at 1.
    m_tabsField->setRange(1, 5000);
    m_tabsField->setValue(1);
    m_sampleCaption =
        label(m_toolsPanel, "sampleCaption", 8, 200, QStringLiteral("Sample of selected font"));
    m_samplePanel = place(new BevelPanel(m_toolsPanel), 8, 216, 209, 49);
    m_samplePanel->setObjectName(QStringLiteral("samplePanel"));
    m_samplePanel->setBevels(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::None);
    // The sample panel shows this caption in whatever font and colour the picks below give it.
    m_samplePanel->setCaption(QStringLiteral("Tessaroo"));
    m_resetButton = button(m_toolsPanel, "resetButton", 5, 275, 68, 25, QStringLiteral("Reset"),
                           QStyle::SP_BrowserReload);
    m_applyButton = button(m_toolsPanel, "applyButton", 77, 275, 68, 25, QStringLiteral("Apply"),
                           QStyle::SP_DialogApplyButton);
    m_acceptButton = button(m_toolsPanel, "acceptButton", 149, 275, 68, 57,
                            QStringLiteral("Accept"), QStyle::SP_DialogOkButton);
    m_cancelButton = button(m_toolsPanel, "cancelButton", 5, 307, 68, 25, QStringLiteral("Cancel"),
                            QStyle::SP_DialogCancelButton);
    m_saveButton = button(m_toolsPanel, "saveButton", 77, 307, 68, 25, QStringLiteral("Save ..."),
                          QStyle::SP_DialogSaveButton);
    m_saveButton->setHint(QStringLiteral("Save as BMP ..."));
    m_titleCaption = label(m_toolsPanel, "titleCaption", 9, 338, QStringLiteral("Insert title :"));
    // The title box is one 17-pixel line with no scroll bars, no wrapping and a 1-pixel document
    // margin, so a single line of text fits.
    m_titleBox = place(new QTextEdit(m_toolsPanel), 8, 352, 210, 17);
    m_titleBox->setObjectName(QStringLiteral("titleBox"));
    m_titleBox->setAccessibleName(QStringLiteral("Insert title"));
    m_titleBox->setFrameShape(QFrame::Box);
    m_titleBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_titleBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_titleBox->setLineWrapMode(QTextEdit::NoWrap);
    m_titleBox->document()->setDocumentMargin(1);
    // Presses on the title box's viewport pass through eventFilter, which makes the title the text
    // target.
    m_titleBox->viewport()->installEventFilter(this);
    m_insertTextButton =
        button(m_toolsPanel, "insertTextButton", 8, 382, 209, 61,
               QStringLiteral("Click here to insert text"), QStyle::SP_FileDialogContentsView);

    // The faces and sizes chosen for the body and the title, kept as texts (never shown).
    const struct
    {
        QLabel** label;
        const char* name;
        const char* text;
    } choices[] = {{&m_bodyFaceLabel, "bodyFaceLabel", "Default"},
                   {&m_titleFaceLabel, "titleFaceLabel", "Default"},
                   {&m_bodySizeLabel, "bodySizeLabel", "8"},
                   {&m_titleSizeLabel, "titleSizeLabel", "8"}};
    // Each hidden label starts with its default text. The status bar and the insert window's title
    // are built from these labels.
    for (const auto& choice : choices) {
        *choice.label = new QLabel(QLatin1String(choice.text), m_toolsPanel);
        (*choice.label)->setObjectName(QLatin1String(choice.name));
        (*choice.label)->hide();
    }

    // The icon is drawn once and kept, and each status bar paint reuses it.
    m_statusIcon = colorWheel();
    m_statusBar = place(new StatusBar(this), 0, 474 - kStatusHeight, 744, kStatusHeight);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    // The status bar has three panels, 150, 300 and 50 pixels wide. showTitleStatus writes into
    // the second one, index 1.
    m_statusBar->setPanels({150, 300, 50});
    // The icon is drawn with every paint of the status bar, so it needs no timer of its own.
    m_statusBar->onPaint = [this](QPainter& p) { drawStatusIcon(p); };

    // Each list runs its handler through the platform when the user picks an entry.
    m_fontList->onChange = [this] { fontPicked(); };
    m_sizeList->onChange = [this] { sizePicked(); };
    m_colorList->onChange = [this] { colorPicked(); };
    // Each button reaches its method through guarded, like the dialogs' buttons.
    connect(m_acceptButton, &QToolButton::clicked, this, guarded(this, &TextEditorWindow::accept));
    connect(m_applyButton, &QToolButton::clicked, this, guarded(this, &TextEditorWindow::apply));
    connect(m_resetButton, &QToolButton::clicked, this, guarded(this, &TextEditorWindow::reset));
    connect(m_cancelButton, &QToolButton::clicked, this, guarded(this, &TextEditorWindow::cancel));
    connect(m_saveButton, &QToolButton::clicked, this, guarded(this, &TextEditorWindow::save));
    connect(m_insertTextButton, &QToolButton::clicked, this,
            guarded(this, &TextEditorWindow::showInsertText));
}

bool TextEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The press is handled through platform().run, so errors from titleBoxPressed go to the error
    // report. The event still goes on to the base class, so the text box also gets the press.
    if (watched == m_titleBox->viewport() && event->type() == QEvent::MouseButtonPress)
        platform().run([this] { titleBoxPressed(); });
    return AppWindow::eventFilter(watched, event);
}

bool TextEditorWindow::titleIsTarget() const
{
    // m_textTarget 0 means the title and 1 means the body. The title counts as the target only
    // while the title box holds text.
    return m_textTarget == 0 && !m_titleBox->document()->isEmpty();
}

bool TextEditorWindow::bodyIsTarget() const
{
    // The body counts as the target only while an insert text window exists and holds text.
    return m_textTarget == 1 && m_insertText && m_insertText->holdsText();
}

void TextEditorWindow::showTitleStatus()
{
    m_statusBar->setPanelText(1, kFont + m_titleFaceLabel->text() + QStringLiteral("    Size :") +
                                     m_titleSizeLabel->text());
}

void TextEditorWindow::setPreviewSize(int size)
{
    QFont font = m_samplePanel->font();
    // The height is at least 1 pixel. For example, size 8 gives a pixel size of
    // characterHeight(8).
    font.setPixelSize(std::max(1, characterHeight(std::min(size, kPreviewMaxSize))));
    m_samplePanel->setFont(font);
}

int TextEditorWindow::selectedSize(int fallback) const
{
    bool ok = false;
    const int size = m_sizeList->selectedItem().toInt(&ok);
    // The fallback is returned when nothing is selected or the entry is not a number.
    return ok ? size : fallback;
}

void TextEditorWindow::fontPicked()
{
    // With no font selected, nothing changes, not even the sample.
    const QString face = m_fontList->selectedItem();
    if (face.isEmpty())
        return;
    QFont preview = m_samplePanel->font();
    preview.setFamilies({fontFamily(face)});
    m_samplePanel->setFont(preview);
    // A font picked while the title box is empty moves the target to the body, and the selected
    // size, if any, becomes the body size. The target is only 0 or 1, so at most one of the two
    // branches below runs.
    if (m_titleBox->document()->isEmpty() && m_textTarget == 0) {
        m_textTarget = 1;
        m_bodySize = selectedSize(m_bodySize);
    }
    if (titleIsTarget()) {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{face});
        m_titleBox->mergeCurrentCharFormat(format);
        // The title face is read back from the merged format, taking its first family or an empty
        // string.
        m_titleFace = m_titleBox->currentCharFormat().fontFamilies().toStringList().value(0);
        m_titleFaceLabel->setText(face);
        showTitleStatus();
    }
    if (bodyIsTarget()) {
        m_insertText->setInsertBoxFace(face);
        m_bodyFace = face;
        m_bodyFaceLabel->setText(face);
        m_insertText->setWindowTitle(kFont + m_bodyFaceLabel->text() + QStringLiteral("  Size :") +
                                     m_bodySizeLabel->text());
    }
}

void TextEditorWindow::sizePicked()
{
    const QString entry = m_sizeList->selectedItem();
    bool ok = false;
    const int size = entry.toInt(&ok);
    if (!ok)
        return;
    // As with fonts, the size goes to whichever part is the target, and the matching label and
    // caption are updated.
    if (titleIsTarget()) {
        m_titleSize = size;
        m_titleSizeLabel->setText(entry);
        showTitleStatus();
    }
    if (bodyIsTarget()) {
        m_bodySize = size;
        m_bodySizeLabel->setText(entry);
        m_insertText->setWindowTitle(kFont + m_bodyFaceLabel->text() +
                                     QStringLiteral("    Size :") + m_bodySizeLabel->text());
    }
    // The sample is resized for every valid size, even when neither part is the target.
    setPreviewSize(size);
}

void TextEditorWindow::colorPicked()
{
    const int index = m_colorList->itemIndex();
    const auto& colors = colorEntries();
    // The index must be a valid row of colorEntries; -1 means nothing is selected.
    if (index < 0 || size_t(index) >= colors.size())
        return;
    const QColor color = colors[size_t(index)].color;
    // The title only stores its colour, while the body's colour also tints the sample panel's
    // text.
    if (titleIsTarget())
        m_titleColor = color;
    if (bodyIsTarget()) {
        m_bodyColor = color;
        QPalette pal = m_samplePanel->palette();
        pal.setColor(QPalette::WindowText, m_bodyColor);
        m_samplePanel->setPalette(pal);
    }
}

void TextEditorWindow::titleBoxPressed()
{
    // Pressing in the title box makes the title the target even while it is empty, but
    // titleIsTarget stays false until it holds text.
    m_textTarget = 0;
    showTitleStatus();
}

void TextEditorWindow::chooseBody()
{
    // The body becomes the target even without an insert window; its title is updated only when
    // the window exists.
    m_textTarget = 1;
    if (m_insertText)
        m_insertText->setWindowTitle(QStringLiteral("Font :") + m_bodyFaceLabel->text() +
                                     QStringLiteral(" Size :") + m_bodySizeLabel->text());
}

void TextEditorWindow::drawStatusIcon(QPainter& statusBar)
{
    // The 15-pixel icon is drawn at (5, 2), which leaves 2 pixels above and below it in the
    // 19-pixel status bar.
    statusBar.drawImage(QPoint(5, 2), m_statusIcon);
}

void TextEditorWindow::showInsertText()
{
    // Without an insert text window the button does nothing.
    if (!m_insertText)
        return;
    m_insertText->show();
    m_insertText->raise();
    m_insertText->activateWindow();
}

bool TextEditorWindow::canClose()
{
    // Closing this window also asks the insert text window to close. This method returns true in
    // every case.
    if (m_insertText)
        m_insertText->requestClose();
    return true;
}

} // namespace tessaroo
