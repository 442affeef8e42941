// SPDX-License-Identifier: GPL-3.0-or-later
// The label's own rules, without any window: positions converted when they are set, the
// printed size following the model and the printer, and parameter records applied through the
// label, with every text kept as it was typed.
#include "formats/Error.h"
#include "model/Label.h"

#include <gtest/gtest.h>

using namespace tessaroo;
using Entry = Label::Entry;

namespace {

// 4800 x 6774 printable pixels on 203 x 286 mm at 600 dpi.
PrinterPage examplePage()
{
    return {600, 600, {4800, 6774}, {203, 286}, {50, 60}, {4960, 7016}};
}

std::vector<std::optional<int>> pixelsOf(const Label& label)
{
    return {label.positionPixels(Entry::X1Cm), label.positionPixels(Entry::Y1Cm),
            label.positionPixels(Entry::X2Cm), label.positionPixels(Entry::Y2Cm)};
}

// Runs each step as a window does, keeping the text of each error.
struct Steps
{
    QStringList errors;
    Label::StepRunner runner()
    {
        return [this](const std::function<void()>& step) {
            try {
                step();
            } catch (const Error& error) {
                errors << error.message();
            }
        };
    }
};

} // namespace

// Before any printer is known nothing can be converted: positions are checked and kept, with
// neither pixels nor an error, and the printer's arrival converts them all.
TEST(Label, PositionsWaitForThePrinterWithoutAnError)
{
    Label label;
    QStringList told;
    label.tellWith([&](const QString& text) { told << text; });
    EXPECT_NO_THROW(label.setEntry(Entry::X1Cm, QStringLiteral("2,5")));
    EXPECT_NO_THROW(label.setEntry(Entry::Y2Cm, QStringLiteral("1.5")));
    EXPECT_EQ(told, QStringList{QStringLiteral("It is necessary to put a comma, not a point !")});
    EXPECT_EQ(label.entry(Entry::Y2Cm), QStringLiteral("0"));
    EXPECT_EQ(pixelsOf(label), std::vector<std::optional<int>>(4));
    EXPECT_FALSE(label.picturePlace(1));
    EXPECT_TRUE(label.entry(Entry::PrintedWidth).isEmpty());

    label.usePrinter(QStringLiteral("Example 600"), examplePage());
    EXPECT_EQ(pixelsOf(label), (std::vector<std::optional<int>>{571, 228, 914, 0}));
    EXPECT_EQ(label.picturePlace(2), QPoint(914, 0));
    EXPECT_EQ(label.printedSize(), QSize(2837, 2842));
    EXPECT_EQ(told.size(), 1);
}

// A typed size stays until the model is chosen (the same one too) or the printer is used
// again; an unknown printer leaves it alone.
TEST(Label, PrintedSizeFollowsTheModelAndThePrinter)
{
    Label label;
    label.setEntry(Entry::PrintedWidth, QStringLiteral("12a"));
    label.setModel(LabelModel::BoxBack);
    EXPECT_EQ(label.entry(Entry::PrintedWidth), QStringLiteral("12a"));
    try {
        label.printedSize();
        FAIL() << "a size that is no whole number was read";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("'12a' is not a valid whole number"));
    }

    label.usePrinter(QStringLiteral("Example 600"), examplePage());
    EXPECT_EQ(label.printedSize(), QSize(3570, 2819));
    label.setEntry(Entry::PrintedWidth, QStringLiteral("1000"));
    EXPECT_EQ(label.printedSize(), QSize(1000, 2819));
    label.setCurrentPicture(2);
    label.setModel(LabelModel::BoxBack);
    EXPECT_EQ(label.printedSize(), QSize(3570, 2819));
    EXPECT_EQ(label.currentPicture(), 1);
    label.setEntry(Entry::PrintedWidth, QStringLiteral("1000"));
    label.usePrinter(QStringLiteral("Example 600"), examplePage());
    EXPECT_EQ(label.printedSize(), QSize(3570, 2819));

    // A printer that tells 0 mm down: the new width is set, the height stays.
    PrinterPage flat = examplePage();
    flat.printableMm.setHeight(0);
    label.setModel(LabelModel::Cd);
    EXPECT_THROW(label.usePrinter(QStringLiteral("Flat"), flat), Error);
    EXPECT_EQ(label.printedSize(), QSize(2837, 2842));
}

// A record goes in text by text as typed, each step on its own: the failing step is reported
// and the later ones still run; what is read back is what the file held.
TEST(Label, RecordsApplyStepByStepAndKeepTheirTexts)
{
    Label label;
    label.usePrinter(QStringLiteral("Example 600"), examplePage());
    ParameterRecord record;
    record.lines = {QStringLiteral("CD BOX - FRONT"),
                    QStringLiteral(" 3000"),
                    QStringLiteral("+2000"),
                    QStringLiteral("2,50"),
                    QStringLiteral("1-2"),
                    QStringLiteral("3,"),
                    QStringLiteral(" 15 ")};
    Steps steps;
    label.applyRecord(record, steps.runner());
    EXPECT_EQ(label.record(), record);
    EXPECT_EQ(label.model(), LabelModel::BoxFront);
    EXPECT_EQ(label.printedSize(), QSize(3000, 2000));
    // Picture 1's y is no number: its own step and the two after it stop there, each naming
    // the field.
    EXPECT_EQ(
        steps.errors,
        QStringList(3, QString::fromUtf8("Picture N°1, Y (cm): '1-2' is not a valid number")));
    EXPECT_EQ(label.positionPixels(Entry::X1Cm), 571);

    ParameterRecord unknown = record;
    unknown[ParameterRecord::Model] = QStringLiteral("cd");
    unknown[ParameterRecord::Width] = QStringLiteral("1");
    label.applyRecord(unknown, steps.runner());
    EXPECT_EQ(label.record(), record);
}
