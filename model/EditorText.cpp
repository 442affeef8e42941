// SPDX-License-Identifier: GPL-3.0-or-later
// The title and body text of the text editor: line positions and drawing.
#include "model/EditorText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QRawFont>
#include <cmath>

namespace tessaroo {

QString fontFamily(const QString& face)
{
    return face == kDefaultFaceEntry ? kDefaultFace : face;
}

int characterHeight(int size)
{
    if (size <= 0)
        return 0;
    return int(std::lround(size * 96.0 / 72.0));
}

int titleLineTop(int titleSize, int line)
{
    return titleSize + line * (titleSize + 2);
}

int bodyLineTop(int titleSize, int textSize, int lineGap, int line)
{
    return 2 * titleSize + textSize + line * (textSize + lineGap);
}

QStringList boxLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

namespace {

// Keeps the face between the title and the body, as a canvas keeps its font.
class TextCanvas
{
public:
    explicit TextCanvas(QImage& picture) : m_painter(&picture)
    {
        m_painter.setBackgroundMode(Qt::TransparentMode);
    }

    void setFont(const TextPart& part)
    {
        if (!part.face.isEmpty())
            m_face = fontFamily(part.face);
        QFont font(m_face);
        // Whole-pixel heights make the text the same on every screen; the default height is
        // the one the application's own font has.
        const int height = characterHeight(part.size);
        font.setPixelSize(height > 0 ? height : defaultHeight());
        font.setStyleStrategy(QFont::NoSubpixelAntialias);
        m_painter.setFont(font);
        m_painter.setPen(part.color);
    }

    void textOut(int x, int top, const QString& line)
    {
        const QPointF origin(x, top + m_painter.fontMetrics().ascent());
        if (!line.contains(QLatin1Char('\t'))) {
            m_painter.drawText(origin, line);
            return;
        }
        // Qt's text layout moves what follows a tab to the next 80-pixel stop. The line is
        // drawn as it stands instead: a tab is one more character of the face, drawn with the
        // glyph and the advance the face gives it.
        const QRawFont face = QRawFont::fromFont(m_painter.font());
        const QFontMetricsF metrics(m_painter.font(), m_painter.device());
        const QList<quint32> tab = face.glyphIndexesForString(QStringLiteral("\t"));
        const QList<QPointF> tabAdvance = face.advancesForGlyphIndexes(tab);
        QGlyphRun tabGlyph;
        tabGlyph.setRawFont(face);
        tabGlyph.setGlyphIndexes(tab);
        tabGlyph.setPositions({QPointF()});
        QPointF at = origin;
        const QStringList pieces = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0 && !tab.isEmpty()) {
                m_painter.drawGlyphRun(at, tabGlyph);
                at.rx() += tabAdvance.value(0).x();
            }
            m_painter.drawText(at, pieces[i]);
            at.rx() += metrics.horizontalAdvance(pieces[i]);
        }
    }

private:
    static int defaultHeight()
    {
        const int height = QFontInfo(QGuiApplication::font()).pixelSize();
        return height > 0 ? height : characterHeight(8);
    }

    QPainter m_painter;
    QString m_face = kDefaultFace;
};

} // namespace

void drawEditorText(QImage& picture, const EditorText& text)
{
    if (picture.isNull())
        return;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32 &&
        picture.format() != QImage::Format_ARGB32_Premultiplied)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    TextCanvas canvas(picture);
    if (!text.title.lines.isEmpty()) {
        canvas.setFont(text.title);
        for (int j = 0; j < text.title.lines.size(); ++j) {
            const int top = titleLineTop(text.title.size, j);
            if (top >= picture.height())
                break; // lines only go down from here: the rest falls off the picture
            canvas.textOut(text.tabs, top, text.title.lines[j]);
        }
    }
    canvas.setFont(text.body);
    for (int k = 0; k < text.body.lines.size(); ++k) {
        const int top = bodyLineTop(text.title.size, text.body.size, text.bodyLineGap, k);
        if (top >= picture.height())
            break;
        canvas.textOut(text.tabs, top, text.body.lines[k]);
    }
}

} // namespace tessaroo
