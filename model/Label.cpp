// SPDX-License-Identifier: GPL-3.0-or-later
// The label being made.
#include "model/Label.h"

#include "model/LabelGeometry.h"
#include "model/NumberText.h"
#include "model/PageComposition.h"
#include "model/PrinterCorrectionStore.h"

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
    m_entries[size_t(Entry::X1Cm)] = QStringLiteral("4");
    m_entries[size_t(Entry::Y1Cm)] = QStringLiteral("1");
    m_entries[size_t(Entry::X2Cm)] = QStringLiteral("4");
    m_entries[size_t(Entry::Y2Cm)] = QStringLiteral("14");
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
    const bool changed = m_model != model || m_currentPicture != 1;
    m_model = model;
    m_currentPicture = 1;
    if (changed)
        settingChanged();
    updatePrintedSize();
}

void Label::setCurrentPicture(int picture)
{
    if (m_currentPicture == picture)
        return;
    m_currentPicture = picture;
    settingChanged();
}

QPoint Label::printableOffset() const
{
    return m_printerPage ? m_printerPage->printableOffset : QPoint();
}

QSize Label::paperSize() const
{
    return m_printerPage ? m_printerPage->paperSize : QSize();
}

void Label::usePrinter(const QString& name, const PrinterPage& page)
{
    // Each printer has a correction of its own, read afresh: another run may have changed it.
    PrinterCorrection correction;
    if (m_corrections)
        correction = m_corrections->load(name);
    else if (m_printerName == name)
        correction = m_correction;
    if (m_printerName != name || m_printerPage != page || m_correction != correction) {
        m_printerName = name;
        m_printerPage = page;
        m_correction = correction;
        settingChanged();
    }
    updatePrintedSize();
    convertPositions();
}

void Label::setPrinterCorrection(const PrinterCorrection& correction)
{
    if (correction == m_correction)
        return;
    if (!m_printerPage)
        throw Error(QStringLiteral("A printer correction needs a printer."));
    if (const auto problem = correctionOutOfBounds(correction))
        throw Error(*problem);
    std::optional<PagePlaces> places;
    try {
        places = placePictures(*this, printedSize());
    } catch (const Error&) {
        // A size that is no number or a place beyond any sheet: the print tells that, and
        // checks the correction against the places it then has.
    }
    if (places)
        checkCorrection(*this, correction, *places, PageContent::CalibrationFrames);
    if (m_corrections)
        m_corrections->save(m_printerName, correction);
    m_correction = correction;
    settingChanged();
}

void Label::watchSettings(std::function<void()> watcher)
{
    m_settingWatchers.push_back(std::move(watcher));
}

void Label::settingChanged()
{
    // Copied: a watcher may add another while the list is being walked.
    const auto watchers = m_settingWatchers;
    for (const auto& watcher : watchers)
        watcher();
}

void Label::setEntry(Entry which, const QString& text, Change change)
{
    if (m_entries[size_t(which)] == text)
        return;
    m_entries[size_t(which)] = text;
    if (which == Entry::PrintedWidth || which == Entry::PrintedHeight)
        m_printedSize[size_t(which)] = parseIntegerText(text);
    entryChanged(which, change);
}

void Label::entryChanged(Entry which, Change change)
{
    const auto watchers = m_entryWatchers;
    for (const auto& watcher : watchers)
        watcher(which);
    if (isPosition(which) && change == Change::Run)
        positionChanged(which);
}

void Label::watchEntries(std::function<void(Entry)> watcher)
{
    m_entryWatchers.push_back(std::move(watcher));
}

QSize Label::printedSize() const
{
    for (Entry axis : {Entry::PrintedWidth, Entry::PrintedHeight}) {
        if (!m_printedSize[size_t(axis)])
            throw notAWholeNumber(entry(axis));
    }
    return {*m_printedSize[0], *m_printedSize[1]};
}

namespace {

size_t positionIndex(Label::Entry position)
{
    return size_t(position) - size_t(Label::Entry::X1Cm);
}

} // namespace

std::optional<int> Label::positionPixels(Entry position) const
{
    return m_positionPixels[positionIndex(position)];
}

std::optional<QPoint> Label::picturePlace(int picture) const
{
    const auto x = positionPixels(picture == 2 ? Entry::X2Cm : Entry::X1Cm);
    const auto y = positionPixels(picture == 2 ? Entry::Y2Cm : Entry::Y1Cm);
    if (!x || !y)
        return std::nullopt;
    return QPoint(*x, *y);
}

void Label::watchPositionPixels(std::function<void(Entry)> watcher)
{
    m_positionWatchers.push_back(std::move(watcher));
}

void Label::setPositionPixels(Entry position, int pixels)
{
    std::optional<int>& value = m_positionPixels[positionIndex(position)];
    if (value == pixels)
        return;
    value = pixels;
    const auto watchers = m_positionWatchers;
    for (const auto& watcher : watchers)
        watcher(position);
}

void Label::updatePrintedSize()
{
    if (!m_printerPage)
        return;
    const PhysicalSize size = modelSize(m_model);
    const int width = printedPixels(m_printerPage->printablePixels.width(),
                                    m_printerPage->printableMm.width(), size.widthCm);
    setEntry(Entry::PrintedWidth, QString::number(width));
    const int height = printedPixels(m_printerPage->printablePixels.height(),
                                     m_printerPage->printableMm.height(), size.heightCm);
    setEntry(Entry::PrintedHeight, QString::number(height));
}

void Label::convertPositions()
{
    constexpr Entry kPositions[] = {Entry::X1Cm, Entry::Y1Cm, Entry::X2Cm, Entry::Y2Cm};
    for (Entry position : kPositions) {
        // Only the letters A to Z (either case) count as letters here. Any other character,
        // a Kelvin sign or a dotted capital I pasted in among them, is left to fail as a
        // number and keeps its text, rather than being lower-cased into an ASCII letter.
        bool refused = false;
        for (QChar c : entry(position)) {
            if (c == QLatin1Char('.') || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
                refused = true;
                break;
            }
        }
        if (refused) {
            if (m_tell)
                m_tell(QStringLiteral("It is necessary to put a comma, not a point !"));
            setEntry(position, QStringLiteral("0"));
        }
    }
    if (!m_printerPage)
        return;
    const double perCmX = pixelsPerCmX(m_printerPage->printablePixels.width());
    const double perCmY = pixelsPerCmY(m_printerPage->printablePixels.height());
    for (Entry position : kPositions) {
        const QString& text = entry(position);
        if (text.isEmpty() || text == QLatin1String("-"))
            continue;
        const bool across = position == Entry::X1Cm || position == Entry::X2Cm;
        // The text may come from a parameter file rather than the keyboard: the message says
        // which field holds it, as the user finds it under its picture's caption.
        double cm = 0;
        try {
            cm = numberFromText(text);
        } catch (const Error& error) {
            const int picture = position == Entry::X1Cm || position == Entry::Y1Cm ? 1 : 2;
            throw Error(QString::fromUtf8("Picture N°%1, %2 (cm): %3")
                            .arg(picture)
                            .arg(across ? QLatin1Char('X') : QLatin1Char('Y'))
                            .arg(error.message()));
        }
        setPositionPixels(position, tessaroo::positionPixels(across ? perCmX : perCmY, cm));
    }
}

void Label::positionChanged(Entry position)
{
    // A second comma empties the whole field; emptying it is itself a change, whose own run
    // (over the empty text) converts the other positions.
    int commas = 0;
    for (QChar c : entry(position)) {
        if (c == QLatin1Char(',') && ++commas == 2) {
            setEntry(position, QString());
            break;
        }
    }
    convertPositions();
}

namespace {

// The entries are the lines of a record after the model, in the same order.
ParameterRecord::Line recordLine(Label::Entry entry)
{
    static_assert(int(ParameterRecord::LineCount) == 1 + int(Label::Entry::Count));
    return ParameterRecord::Line(int(ParameterRecord::Width) + int(entry));
}

} // namespace

ParameterRecord Label::record() const
{
    ParameterRecord record;
    record[ParameterRecord::Model] = modelText();
    for (int i = 0; i < int(Entry::Count); ++i)
        record[recordLine(Entry(i))] = entry(Entry(i));
    return record;
}

void Label::applyRecord(const ParameterRecord& record, const StepRunner& step)
{
    const auto model = labelModelFromText(record[ParameterRecord::Model]);
    if (!model)
        return;
    step([&] { setModel(*model); });
    for (int i = 0; i < int(Entry::Count); ++i)
        step([&] { setEntry(Entry(i), record[recordLine(Entry(i))]); });
}

} // namespace tessaroo
