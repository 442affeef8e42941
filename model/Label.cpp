// SPDX-License-Identifier: GPL-3.0-or-later
// The label being made.
#include "model/Label.h"

namespace tessaroo {

namespace {
size_t slotIndex(LabelModel model, int picture)
{
    return size_t(model) * 2 + (picture == 2 ? 1 : 0);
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

void Label::slotChanged(LabelModel model, int picture)
{
    for (const auto& watcher : m_slotWatchers)
        watcher(model, picture);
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
