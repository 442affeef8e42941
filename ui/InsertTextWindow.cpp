// SPDX-License-Identifier: GPL-3.0-or-later
// The insert-text window holding the body text.
#include "ui/InsertTextWindow.h"

#include "formats/Error.h"
#include "model/EditorText.h"
#include "ui/CaptionButton.h"
#include "ui/Platform.h"
#include "ui/TextEditorWindow.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace tessaroo {

namespace {

// A body text is a few lines; a file far beyond that is no text meant for a label.
constexpr qint64 kMaxImportBytes = 4 * 1024 * 1024;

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

InsertTextWindow::InsertTextWindow(TextEditorWindow& editor, Platform& platform)
    : AppWindow(platform, &editor,
                Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                    Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_editor(editor)
{
    setObjectName(QStringLiteral("InsertTextWindow"));
    setWindowTitle(QStringLiteral("Insert Text :"));
    resize(316, 291);

    m_bodyBox = new QPlainTextEdit(this);
    m_bodyBox->setObjectName(QStringLiteral("bodyBox"));
    m_bodyBox->setAccessibleName(QStringLiteral("Insert Text"));
    m_bodyBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_bodyBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_bodyBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selection stays visible while the editor window has the focus.
    QPalette pal = m_bodyBox->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    m_bodyBox->setPalette(pal);
    m_bodyBox->viewport()->installEventFilter(this);

    m_buttonBar = new BevelPanel(this);
    m_buttonBar->setObjectName(QStringLiteral("buttonBar"));
    m_buttonBar->setFixedHeight(33);
    auto button = [this](const char* name, int x, int w, const QString& caption,
                         QStyle::StandardPixmap glyph) {
        return captionButton(m_buttonBar, name, QRect(x, 4, w, 25), caption, glyph);
    };
    m_quitButton =
        button("quitButton", 52, 69, QStringLiteral("Quit"), QStyle::SP_DialogCloseButton);
    m_importButton = button("importButton", 128, 100, QStringLiteral("Import Text"),
                            QStyle::SP_DialogOpenButton);
    m_applyButton =
        button("applyButton", 235, 65, QStringLiteral("Apply"), QStyle::SP_DialogApplyButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bodyBox, 1);
    layout->addWidget(m_buttonBar);

    connect(m_applyButton, &QToolButton::clicked, this, guarded(this, &InsertTextWindow::apply));
    connect(m_quitButton, &QToolButton::clicked, this, guarded(this, &InsertTextWindow::quit));
    connect(m_importButton, &QToolButton::clicked, this,
            guarded(this, &InsertTextWindow::importText));
    centerOnScreen();
}

bool InsertTextWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bodyBox->viewport() && event->type() == QEvent::MouseButtonPress)
        platform().run([this] { bodyBoxPressed(); });
    return AppWindow::eventFilter(watched, event);
}

void InsertTextWindow::setInsertBoxFace(const QString& face)
{
    QFont font = m_bodyBox->font();
    font.setFamilies({fontFamily(face)});
    m_bodyBox->setFont(font);
}

QString InsertTextWindow::bodyText() const
{
    return m_bodyBox->toPlainText();
}

bool InsertTextWindow::holdsText() const
{
    return !m_bodyBox->document()->isEmpty();
}

void InsertTextWindow::apply()
{
    m_editor.apply();
}

void InsertTextWindow::quit()
{
    requestClose();
}

void InsertTextWindow::importText()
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
    m_bodyBox->setPlainText(importedText(bytes));
}

void InsertTextWindow::bodyBoxPressed()
{
    m_editor.chooseBody();
}

void InsertTextWindow::changeEvent(QEvent* event)
{
    AppWindow::changeEvent(event);
    // The window can be resized, minimised and closed, not maximised: its hints say so. A window
    // manager that offers to maximise any window that can be resized all the same (openbox
    // does) gets it back at its own size at once.
    static constexpr Qt::WindowStates kRefused = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & kRefused))
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~kRefused); }, Qt::QueuedConnection);
}

} // namespace tessaroo
