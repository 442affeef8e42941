// SPDX-License-Identifier: GPL-3.0-or-later
// The insert-text window holding the body text.
#include "texteditor/Unit10.h"

#include "app/Forms.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "texteditor/CaptionButton.h"
#include "texteditor/EditorText.h"
#include "texteditor/Unit8.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace tessaroo {

namespace {

// A body text is a few lines; a file far beyond that is no text meant for a label.
constexpr qint64 kMaxImportBytes = 4 * 1024 * 1024;

QWidget* editorWindow(QWidget* parent)
{
    return parent ? parent : static_cast<QWidget*>(Form8);
}

// Text files come as UTF-8 or in a one-byte Western encoding; line ends may be CR LF, LF or
// CR. Each line of the file becomes one line of the box.
QString importedText(const QByteArray& bytes)
{
    // Stateless: a multi-byte sequence cut off at the end is an error, not pending input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

TForm10::TForm10(QWidget* parent)
    : TForm(editorWindow(parent), Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                      Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                                      Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QStringLiteral("Insert Text :"));
    resize(316, 291);

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selection stays visible while the editor window has the focus.
    QPalette pal = RichEdit1->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    RichEdit1->setPalette(pal);
    RichEdit1->viewport()->installEventFilter(this);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(33);
    auto button = [this](const char* name, int x, int w, const QString& caption,
                         QStyle::StandardPixmap glyph) {
        return captionButton(Panel1, name, QRect(x, 4, w, 25), caption, glyph);
    };
    SpeedButton2 =
        button("SpeedButton2", 52, 69, QStringLiteral("Quit"), QStyle::SP_DialogCloseButton);
    SpeedButton3 = button("SpeedButton3", 128, 100, QStringLiteral("Import Text"),
                          QStyle::SP_DialogOpenButton);
    SpeedButton1 =
        button("SpeedButton1", 235, 65, QStringLiteral("Apply"), QStyle::SP_DialogApplyButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(RichEdit1, 1);
    layout->addWidget(Panel1);

    connect(SpeedButton1, &QToolButton::clicked, this, guarded(this, &TForm10::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded(this, &TForm10::SpeedButton2Click));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded(this, &TForm10::SpeedButton3Click));
    centerOnScreen();
}

bool TForm10::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RichEdit1->viewport() && event->type() == QEvent::MouseButtonPress)
        runHandler([this] { RichEdit1MouseDown(); });
    return TForm::eventFilter(watched, event);
}

void TForm10::setInsertBoxFace(const QString& face)
{
    QFont font = RichEdit1->font();
    font.setFamilies({fontFamily(face)});
    RichEdit1->setFont(font);
}

void TForm10::SpeedButton1Click()
{
    if (Form8)
        Form8->SpeedButton3Click();
}

void TForm10::SpeedButton2Click()
{
    Close();
}

void TForm10::SpeedButton3Click()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    const std::optional<QString> path = platform().fileDialog(request);
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(*path, file.errorString()));
    if (file.size() > kMaxImportBytes)
        throw Error(QStringLiteral("\"%1\" is too large to be imported as text.").arg(*path));
    const QByteArray bytes = file.read(kMaxImportBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read file \"%1\". %2").arg(*path, file.errorString()));
    if (bytes.size() > kMaxImportBytes)
        throw Error(QStringLiteral("\"%1\" is too large to be imported as text.").arg(*path));
    RichEdit1->setPlainText(importedText(bytes));
}

void TForm10::RichEdit1MouseDown()
{
    if (!Form8)
        return;
    Form8->TextSelected = 1;
    setWindowTitle(QStringLiteral("Font :") + Form8->Label3->text() + QStringLiteral(" Size :") +
                   Form8->Label5->text());
}

} // namespace tessaroo
