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

constexpr int kPreviewMaxSize = 28;
const QString kFont = QStringLiteral("Font :");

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
        auto* c = place(new SimpleComboBox(platform(), parent), x, y, w, h);
        c->setObjectName(QLatin1String(name));
        c->setAccessibleName(chooses);
        c->editLine()->setAccessibleName(chooses);
        c->list()->setAccessibleName(chooses);
        return c;
    };

    pictureFrame = place(new BevelPanel(this), 0, 0, 521, 456);
    pictureFrame->setObjectName(QStringLiteral("pictureFrame"));
    pictureFrame->setBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::None);
    pictureFrame->setColor(Qt::black);
    pictureView = place(new PictureView(pictureFrame), 8, 24, 505, 409);
    pictureView->setObjectName(QStringLiteral("pictureView"));
    pictureView->setCursor(Qt::ArrowCursor);
    maskView = new PictureView(pictureFrame);
    maskView->setObjectName(QStringLiteral("maskView"));
    maskView->setPicture(Picture::fromImage(cdMask()));
    maskView->hide();

    constexpr int kStatusHeight = 19;
    toolsPanel = place(new BevelPanel(this), 744 - 224, 0, 224, 474 - kStatusHeight);
    toolsPanel->setObjectName(QStringLiteral("toolsPanel"));
    toolsPanel->setBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::None);
    // The label under the font list is created first: the list's box covers it.
    fontCaption = label(toolsPanel, "fontCaption", 8, 29, QStringLiteral("Name :"));
    fontList = list(toolsPanel, "fontList", 9, 6, 208, 91, QStringLiteral("Font"));
    sizeCaption = label(toolsPanel, "sizeCaption", 8, 96, QStringLiteral("Size :"));
    sizeList = list(toolsPanel, "sizeList", 9, 114, 56, 87, QStringLiteral("Size"));
    sizeList->setItems(fontSizeEntries());
    colorCaption = label(toolsPanel, "colorCaption", 72, 96, QStringLiteral("Colors :"));
    colorList = list(toolsPanel, "colorList", 73, 114, 80, 87, QStringLiteral("Colors"));
    QStringList colors;
    for (const NamedColor& c : colorEntries())
        colors << c.name;
    colorList->setItems(colors);
    tabsCaption = label(toolsPanel, "tabsCaption", 160, 96, QStringLiteral("Tabs :"));
    tabsField = place(new QSpinBox(toolsPanel), 160, 112, 57, 22);
    tabsField->setObjectName(QStringLiteral("tabsField"));
    tabsField->setAccessibleName(QStringLiteral("Tabs"));
    tabsField->setRange(1, 5000);
    tabsField->setValue(1);
    sampleCaption =
        label(toolsPanel, "sampleCaption", 8, 200, QStringLiteral("Sample of selected font"));
    samplePanel = place(new BevelPanel(toolsPanel), 8, 216, 209, 49);
    samplePanel->setObjectName(QStringLiteral("samplePanel"));
    samplePanel->setBevels(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::None);
    samplePanel->setCaption(QStringLiteral("Tessaroo"));
    resetButton = button(toolsPanel, "resetButton", 5, 275, 68, 25, QStringLiteral("Reset"),
                         QStyle::SP_BrowserReload);
    applyButton = button(toolsPanel, "applyButton", 77, 275, 68, 25, QStringLiteral("Apply"),
                         QStyle::SP_DialogApplyButton);
    acceptButton = button(toolsPanel, "acceptButton", 149, 275, 68, 57, QStringLiteral("Accept"),
                          QStyle::SP_DialogOkButton);
    cancelButton = button(toolsPanel, "cancelButton", 5, 307, 68, 25, QStringLiteral("Cancel"),
                          QStyle::SP_DialogCancelButton);
    saveButton = button(toolsPanel, "saveButton", 77, 307, 68, 25, QStringLiteral("Save ..."),
                        QStyle::SP_DialogSaveButton);
    saveButton->setHint(QStringLiteral("Save as BMP ..."));
    titleCaption = label(toolsPanel, "titleCaption", 9, 338, QStringLiteral("Insert title :"));
    titleBox = place(new QTextEdit(toolsPanel), 8, 352, 210, 17);
    titleBox->setObjectName(QStringLiteral("titleBox"));
    titleBox->setAccessibleName(QStringLiteral("Insert title"));
    titleBox->setFrameShape(QFrame::Box);
    titleBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    titleBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    titleBox->setLineWrapMode(QTextEdit::NoWrap);
    titleBox->document()->setDocumentMargin(1);
    titleBox->viewport()->installEventFilter(this);
    insertTextButton =
        button(toolsPanel, "insertTextButton", 8, 382, 209, 61,
               QStringLiteral("Click here to insert text"), QStyle::SP_FileDialogContentsView);

    // The faces and sizes chosen for the body and the title, kept as texts (never shown).
    const struct
    {
        QLabel** label;
        const char* name;
        const char* text;
    } choices[] = {{&bodyFaceLabel, "bodyFaceLabel", "Default"},
                   {&titleFaceLabel, "titleFaceLabel", "Default"},
                   {&bodySizeLabel, "bodySizeLabel", "8"},
                   {&titleSizeLabel, "titleSizeLabel", "8"}};
    for (const auto& choice : choices) {
        *choice.label = new QLabel(QLatin1String(choice.text), toolsPanel);
        (*choice.label)->setObjectName(QLatin1String(choice.name));
        (*choice.label)->hide();
    }

    statusIcon = colorWheel();
    statusBar = place(new StatusBar(this), 0, 474 - kStatusHeight, 744, kStatusHeight);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    statusBar->setPanels({150, 300, 50});
    // The icon is drawn with every paint of the status bar, so it needs no timer of its own.
    statusBar->onPaint = [this](QPainter& p) { drawStatusIcon(p); };

    fontList->onChange = [this] { fontPicked(); };
    sizeList->onChange = [this] { sizePicked(); };
    colorList->onChange = [this] { colorPicked(); };
    connect(acceptButton, &QToolButton::clicked, this, guarded(this, &TextEditorWindow::accept));
    connect(applyButton, &QToolButton::clicked, this, guarded(this, &TextEditorWindow::apply));
    connect(resetButton, &QToolButton::clicked, this, guarded(this, &TextEditorWindow::reset));
    connect(cancelButton, &QToolButton::clicked, this, guarded(this, &TextEditorWindow::cancel));
    connect(saveButton, &QToolButton::clicked, this, guarded(this, &TextEditorWindow::save));
    connect(insertTextButton, &QToolButton::clicked, this,
            guarded(this, &TextEditorWindow::showInsertText));
}

bool TextEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == titleBox->viewport() && event->type() == QEvent::MouseButtonPress)
        platform().run([this] { titleBoxPressed(); });
    return AppWindow::eventFilter(watched, event);
}

bool TextEditorWindow::titleIsTarget() const
{
    return textTarget == 0 && !titleBox->document()->isEmpty();
}

bool TextEditorWindow::bodyIsTarget() const
{
    return textTarget == 1 && m_insertText && !m_insertText->bodyBox->document()->isEmpty();
}

void TextEditorWindow::showTitleStatus()
{
    statusBar->setPanelText(1, kFont + titleFaceLabel->text() + QStringLiteral("    Size :") +
                                   titleSizeLabel->text());
}

void TextEditorWindow::setPreviewSize(int size)
{
    QFont font = samplePanel->font();
    font.setPixelSize(std::max(1, characterHeight(std::min(size, kPreviewMaxSize))));
    samplePanel->setFont(font);
}

int TextEditorWindow::selectedSize(int fallback) const
{
    bool ok = false;
    const int size = sizeList->selectedItem().toInt(&ok);
    return ok ? size : fallback;
}

void TextEditorWindow::fontPicked()
{
    const QString face = fontList->selectedItem();
    if (face.isEmpty())
        return;
    QFont preview = samplePanel->font();
    preview.setFamilies({fontFamily(face)});
    samplePanel->setFont(preview);
    if (titleBox->document()->isEmpty() && textTarget == 0) {
        textTarget = 1;
        bodySize = selectedSize(bodySize);
    }
    if (titleIsTarget()) {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{face});
        titleBox->mergeCurrentCharFormat(format);
        titleFace = titleBox->currentCharFormat().fontFamilies().toStringList().value(0);
        titleFaceLabel->setText(face);
        showTitleStatus();
    }
    if (bodyIsTarget()) {
        m_insertText->setInsertBoxFace(face);
        bodyFace = face;
        bodyFaceLabel->setText(face);
        m_insertText->setWindowTitle(kFont + bodyFaceLabel->text() + QStringLiteral("  Size :") +
                                     bodySizeLabel->text());
    }
}

void TextEditorWindow::sizePicked()
{
    const QString entry = sizeList->selectedItem();
    bool ok = false;
    const int size = entry.toInt(&ok);
    if (!ok)
        return;
    if (titleIsTarget()) {
        titleSize = size;
        titleSizeLabel->setText(entry);
        showTitleStatus();
    }
    if (bodyIsTarget()) {
        bodySize = size;
        bodySizeLabel->setText(entry);
        m_insertText->setWindowTitle(kFont + bodyFaceLabel->text() + QStringLiteral("    Size :") +
                                     bodySizeLabel->text());
    }
    setPreviewSize(size);
}

void TextEditorWindow::colorPicked()
{
    const int index = colorList->itemIndex();
    const auto& colors = colorEntries();
    if (index < 0 || size_t(index) >= colors.size())
        return;
    const QColor color = colors[size_t(index)].color;
    if (titleIsTarget())
        titleColor = color;
    if (bodyIsTarget()) {
        bodyColor = color;
        QPalette pal = samplePanel->palette();
        pal.setColor(QPalette::WindowText, bodyColor);
        samplePanel->setPalette(pal);
    }
}

void TextEditorWindow::titleBoxPressed()
{
    textTarget = 0;
    showTitleStatus();
}

void TextEditorWindow::drawStatusIcon(QPainter& statusBar)
{
    statusBar.drawImage(QPoint(5, 2), statusIcon);
}

void TextEditorWindow::showInsertText()
{
    if (!m_insertText)
        return;
    m_insertText->show();
    m_insertText->raise();
    m_insertText->activateWindow();
}

bool TextEditorWindow::canClose()
{
    if (m_insertText)
        m_insertText->requestClose();
    return true;
}

} // namespace tessaroo
