// SPDX-License-Identifier: GPL-3.0-or-later
// The label being made.
#include "model/Label.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tessaroo {

namespace {
size_t slotIndex(LabelModel model, int picture)
{
    return size_t(model) * kPicturesPerModel + (picture == 2 ? 1 : 0);
}
} // namespace

Label::Label()
{
    // Where the pictures go when nothing else was said: picture 1 near the top of the page,
    // picture 2 below it.
    m_texts[size_t(Text::X1Cm)] = QStringLiteral("4");
    m_texts[size_t(Text::Y1Cm)] = QStringLiteral("1");
    m_texts[size_t(Text::X2Cm)] = QStringLiteral("4");
    m_texts[size_t(Text::Y2Cm)] = QStringLiteral("14");
}

QString Label::currentPictureText() const
{
    return QStringLiteral("Image %1").arg(m_currentPicture);
}

const PictureSlot& Label::slot(LabelModel model, int picture) const
{
    return m_slots[slotIndex(model, picture)];
}

PictureSlot& Label::slotRef(LabelModel model, int picture)
{
    return m_slots[slotIndex(model, picture)];
}

void Label::setSlot(LabelModel model, int picture, PictureSlot slot)
{
    slotRef(model, picture) = std::move(slot);
    slotChanged(model, picture);
}

void Label::setSlotPicture(LabelModel model, int picture, Picture newPicture)
{
    slotRef(model, picture).picture = std::move(newPicture);
    slotChanged(model, picture);
}

void Label::setSlotFileName(LabelModel model, int picture, const QString& fileName)
{
    slotRef(model, picture).fileName = fileName;
    slotChanged(model, picture);
}

void Label::watchSlots(std::function<void(LabelModel, int)> watcher)
{
    m_slotWatchers.push_back(std::move(watcher));
}

namespace {

QImage makeScreenCopy(const Picture& picture)
{
    if (picture.isEmpty())
        return {};
    const QSize size = picture.size().boundedTo(
        picture.size().scaled(kScreenCopyBound, Qt::KeepAspectRatio).expandedTo({1, 1}));
    return picture.rendered(size);
}

} // namespace

const QImage& Label::screenCopy(LabelModel model, int picture) const
{
    return m_screenCopies[slotIndex(model, picture)];
}

void Label::slotChanged(LabelModel model, int picture)
{
    // Made now, while the picture's pixels are fresh in memory: a copy made later, from a
    // 24-megapixel picture gone cold, costs several times as much.
    m_screenCopies[slotIndex(model, picture)] = makeScreenCopy(slot(model, picture).picture);
    for (const auto& watcher : m_slotWatchers)
        watcher(model, picture);
#ifdef __GLIBC__
    // The replaced picture is gone now that the watchers dropped their copies. Its screen copy
    // and the scaling buffers were heap blocks between long-lived ones, which the allocator
    // keeps unless asked: without this, six 24-megapixel pictures replaced by small ones leave
    // 5 MB behind.
    malloc_trim(0);
#endif
}

void Label::setModel(LabelModel model)
{
    if (m_model == model)
        return;
    m_model = model;
    settingChanged();
}

void Label::setPrintableOffset(QPoint offset)
{
    if (m_printableOffset == offset)
        return;
    m_printableOffset = offset;
    settingChanged();
}

void Label::setPaperSize(QSize size)
{
    if (m_paperSize == size)
        return;
    m_paperSize = size;
    settingChanged();
}

void Label::setPrinterName(const QString& name)
{
    if (m_printerName == name)
        return;
    m_printerName = name;
    settingChanged();
}

void Label::watchSettings(std::function<void()> watcher)
{
    m_settingWatchers.push_back(std::move(watcher));
}

void Label::settingChanged()
{
    const auto watchers = m_settingWatchers;
    for (const auto& watcher : watchers)
        watcher();
}

void Label::setText(Text which, const QString& text, Change change)
{
    if (m_texts[size_t(which)] == text)
        return;
    m_texts[size_t(which)] = text;
    // Copied: a watcher may add another while the list is being walked.
    const auto watchers = m_textWatchers;
    for (const auto& watcher : watchers)
        watcher(which, change);
}

void Label::watchTexts(std::function<void(Text, Change)> watcher)
{
    m_textWatchers.push_back(std::move(watcher));
}

} // namespace tessaroo
