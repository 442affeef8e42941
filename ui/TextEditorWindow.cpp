// SPDX-License-Identifier: GPL-3.0-or-later
// The text editor window: its layout, the font, size and colour lists, the choice of the part
// they act on, the status bar and the closing rule.
#include "texteditor/Unit8.h"

#include "app/Forms.h"
#include "platform/Platform.h"
#include "texteditor/CaptionButton.h"
#include "texteditor/CdMask.h"
#include "texteditor/EditorLists.h"
#include "texteditor/EditorText.h"
#include "texteditor/SimpleComboBox.h"
#include "texteditor/Unit10.h"

#include <QConicalGradient>
#include <QEvent>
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

TForm8::TForm8(QWidget* parent)
    : TForm(parent,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("ZidoVAruviz"));
    setClientSize(744, 474);
    buildLayout();
}

void TForm8::buildLayout()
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
    auto list = [](QWidget* parent, const char* name, int x, int y, int w, int h) {
        auto* c = place(new SimpleComboBox(parent), x, y, w, h);
        c->setObjectName(QLatin1String(name));
        return c;
    };

    Panel3 = place(new TPanel(this), 0, 0, 521, 456);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setBevels(TPanel::Bevel::None, TPanel::Bevel::None);
    Panel3->setColor(Qt::black);
    Image1 = place(new TImage(Panel3), 8, 24, 505, 409);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::ArrowCursor);
    Image2 = new TImage(Panel3);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPicture(Picture::fromImage(cdMask()));
    Image2->hide();

    constexpr int kStatusHeight = 19;
    Panel4 = place(new TPanel(this), 744 - 224, 0, 224, 474 - kStatusHeight);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setBevels(TPanel::Bevel::None, TPanel::Bevel::None);
    // The label under the font list is created first: the list's box covers it.
    StaticText1 = label(Panel4, "StaticText1", 8, 29, QStringLiteral("Name :"));
    ComboBox1 = list(Panel4, "ComboBox1", 9, 6, 208, 91);
    StaticText3 = label(Panel4, "StaticText3", 8, 96, QStringLiteral("Size :"));
    ComboBox2 = list(Panel4, "ComboBox2", 9, 114, 56, 87);
    ComboBox2->setItems(fontSizeEntries());
    StaticText2 = label(Panel4, "StaticText2", 72, 96, QStringLiteral("Colors :"));
    ComboBox3 = list(Panel4, "ComboBox3", 73, 114, 80, 87);
    QStringList colors;
    for (const NamedColor& c : colorEntries())
        colors << c.name;
    ComboBox3->setItems(colors);
    StaticText4 = label(Panel4, "StaticText4", 160, 96, QStringLiteral("Tabs :"));
    SpinEdit1 = place(new QSpinBox(Panel4), 160, 112, 57, 22);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 5000);
    SpinEdit1->setValue(1);
    StaticText5 = label(Panel4, "StaticText5", 8, 200, QStringLiteral("Sample of selected font"));
    Panel2 = place(new TPanel(Panel4), 8, 216, 209, 49);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setBevels(TPanel::Bevel::Lowered, TPanel::Bevel::None);
    Panel2->setCaption(QStringLiteral("Tessaroo"));
    SpeedButton4 = button(Panel4, "SpeedButton4", 5, 275, 68, 25, QStringLiteral("Reset"),
                          QStyle::SP_BrowserReload);
    SpeedButton3 = button(Panel4, "SpeedButton3", 77, 275, 68, 25, QStringLiteral("Apply"),
                          QStyle::SP_DialogApplyButton);
    SpeedButton2 = button(Panel4, "SpeedButton2", 149, 275, 68, 57, QStringLiteral("Accept"),
                          QStyle::SP_DialogOkButton);
    SpeedButton5 = button(Panel4, "SpeedButton5", 5, 307, 68, 25, QStringLiteral("Cancel"),
                          QStyle::SP_DialogCancelButton);
    SpeedButton6 = button(Panel4, "SpeedButton6", 77, 307, 68, 25, QStringLiteral("Save ..."),
                          QStyle::SP_DialogSaveButton);
    SpeedButton6->setHint(QStringLiteral("Save as BMP ..."));
    StaticText7 = label(Panel4, "StaticText7", 9, 338, QStringLiteral("Insert title :"));
    RichEdit2 = place(new QTextEdit(Panel4), 8, 352, 210, 17);
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    RichEdit2->setFrameShape(QFrame::Box);
    RichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit2->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit2->document()->setDocumentMargin(1);
    RichEdit2->viewport()->installEventFilter(this);
    SpeedButton7 =
        button(Panel4, "SpeedButton7", 8, 382, 209, 61, QStringLiteral("Click here to insert text"),
               QStyle::SP_FileDialogContentsView);

    QLabel** holders[] = {&Label3, &Label4, &Label5, &Label6};
    const char* texts[] = {"Default", "Default", "8", "8"};
    for (int i = 0; i < 4; ++i) {
        *holders[i] = new QLabel(QLatin1String(texts[i]), Panel4);
        (*holders[i])->setObjectName(QStringLiteral("Label%1").arg(3 + i));
        (*holders[i])->hide();
    }

    Image3 = colorWheel();
    StatusBar1 = place(new TStatusBar(this), 0, 474 - kStatusHeight, 744, kStatusHeight);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setPanels({150, 300, 50});
    // The icon is drawn with every paint of the status bar, so it needs no timer of its own.
    StatusBar1->onPaint = [this](QPainter& p) { Timer1Timer(p); };

    ComboBox1->onChange = [this] { ComboBox1Change(); };
    ComboBox2->onChange = [this] { ComboBox2Change(); };
    ComboBox3->onChange = [this] { ComboBox3Change(); };
    connect(SpeedButton2, &QToolButton::clicked, this, guarded(this, &TForm8::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded(this, &TForm8::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded(this, &TForm8::SpeedButton4Click));
    connect(SpeedButton5, &QToolButton::clicked, this, guarded(this, &TForm8::SpeedButton5Click));
    connect(SpeedButton6, &QToolButton::clicked, this, guarded(this, &TForm8::SpeedButton6Click));
    connect(SpeedButton7, &QToolButton::clicked, this, guarded(this, &TForm8::SpeedButton7Click));
}

bool TForm8::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RichEdit2->viewport() && event->type() == QEvent::MouseButtonPress)
        runHandler([this] { RichEdit2MouseDown(); });
    return TForm::eventFilter(watched, event);
}

bool TForm8::titleIsTarget() const
{
    return TextSelected == 0 && !RichEdit2->document()->isEmpty();
}

bool TForm8::bodyIsTarget() const
{
    return TextSelected == 1 && Form10 && !Form10->RichEdit1->document()->isEmpty();
}

void TForm8::showTitleStatus()
{
    StatusBar1->setPanelText(1, kFont + Label4->text() + QStringLiteral("    Size :") +
                                    Label6->text());
}

void TForm8::setPreviewSize(int size)
{
    QFont font = Panel2->font();
    font.setPixelSize(std::max(1, characterHeight(std::min(size, kPreviewMaxSize))));
    Panel2->setFont(font);
}

int TForm8::selectedSize(int fallback) const
{
    bool ok = false;
    const int size = ComboBox2->selectedItem().toInt(&ok);
    return ok ? size : fallback;
}

void TForm8::ComboBox1Change()
{
    const QString face = ComboBox1->selectedItem();
    if (face.isEmpty())
        return;
    QFont preview = Panel2->font();
    preview.setFamilies({fontFamily(face)});
    Panel2->setFont(preview);
    if (RichEdit2->document()->isEmpty() && TextSelected == 0) {
        TextSelected = 1;
        TextSize = selectedSize(TextSize);
    }
    if (titleIsTarget()) {
        QTextCharFormat format;
        format.setFontFamilies(QStringList{face});
        RichEdit2->mergeCurrentCharFormat(format);
        TitleFontName = RichEdit2->currentCharFormat().fontFamilies().toStringList().value(0);
        Label4->setText(face);
        showTitleStatus();
    }
    if (bodyIsTarget()) {
        Form10->setInsertBoxFace(face);
        TextFontName = face;
        Label3->setText(face);
        Form10->setWindowTitle(kFont + Label3->text() + QStringLiteral("  Size :") +
                               Label5->text());
    }
}

void TForm8::ComboBox2Change()
{
    const QString entry = ComboBox2->selectedItem();
    bool ok = false;
    const int size = entry.toInt(&ok);
    if (!ok)
        return;
    if (titleIsTarget()) {
        TitleSize = size;
        Label6->setText(entry);
        showTitleStatus();
    }
    if (bodyIsTarget()) {
        TextSize = size;
        Label5->setText(entry);
        Form10->setWindowTitle(kFont + Label3->text() + QStringLiteral("    Size :") +
                               Label5->text());
    }
    setPreviewSize(size);
}

void TForm8::ComboBox3Change()
{
    const int index = ComboBox3->itemIndex();
    const auto& colors = colorEntries();
    if (index < 0 || size_t(index) >= colors.size())
        return;
    const QColor color = colors[size_t(index)].color;
    if (titleIsTarget())
        TitleColor = color;
    if (bodyIsTarget()) {
        TextColor = color;
        QPalette pal = Panel2->palette();
        pal.setColor(QPalette::WindowText, TextColor);
        Panel2->setPalette(pal);
    }
}

void TForm8::RichEdit2MouseDown()
{
    TextSelected = 0;
    showTitleStatus();
}

void TForm8::Timer1Timer(QPainter& statusBar)
{
    statusBar.drawImage(QPoint(5, 2), Image3);
}

void TForm8::SpeedButton7Click()
{
    if (!Form10)
        return;
    Form10->show();
    Form10->raise();
    Form10->activateWindow();
}

bool TForm8::FormCloseQuery()
{
    if (Form10)
        Form10->Close();
    return true;
}

} // namespace tessaroo
