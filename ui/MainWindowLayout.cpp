// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls, area by area: the toolbar and window buttons, the settings with
// the size and position fields, and the picture area with the six slot panels.
#include "ui/MainWindow.h"

#include "ui/CompactListStyle.h"
#include "ui/SlotButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QShortcut>

namespace tessaroo {

namespace {

// Field colours: kYellow marks the fields typed into and kAqua the read-only ones (makeFields
// picks by Field::input), while kWhite is the text of the three drop-down lists.
const QColor kYellow(Qt::yellow), kAqua(0, 255, 255), kWhite(Qt::white);
// Set as the tooltip of every slot view built in buildPictureArea; it is only text here, and no
// key is bound to it in this file.
const QString kLoadPictureHint = QStringLiteral("Load a picture ... (Enter, Ctrl+L)");

// Colours through the palette, not style sheets: the first style sheet alone costs the window
// a visible part of its start.
void setTextColors(QWidget* w, const QColor& text)
{
    // No frame: it leaves room for four-digit pixel values in the narrow fields.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setFrame(false);
    // The palette is copied, changed role by role and set back in one call, so roles not named
    // below keep the widget's own values.
    QPalette pal = w->palette();
    // Black behind everything: Base is the edit and list field, Window and Button cover the list's
    // frame and arrow area.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        pal.setColor(role, Qt::black);
    for (QPalette::ColorRole role :
         {QPalette::Text, QPalette::ButtonText, QPalette::WindowText, QPalette::HighlightedText})
        pal.setColor(role, text);
    // A list's note while it has no entry ("Looking for printers ..."): the style's default
    // grey would not show on black.
    pal.setColor(QPalette::PlaceholderText, text);
    // The drop-down lists' chosen entry.
    pal.setColor(QPalette::Highlight, QColor(0, 0, 0x80));
    w->setPalette(pal);
}

// Gives the paint callback an antialiased painter on a transparent premultiplied ARGB image, so
// whatever the callback leaves untouched stays see-through when the icon is drawn over the status
// bar.
QImage drawIcon(QSize size, const std::function<void(QPainter&)>& paint)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return img;
}

// The ruler strip: 21 centimetres of an A4 page, marked 0 to 21.
QImage rulerPicture()
{
    // 539 by 17 pixels, the size the ruler view is given. 500 pixels stand for 21 cm, so step is
    // about 23.81 and each half centimetre about 11.905: half 0 gives x 8, half 1 gives 8 +
    // int(11.905 + 0.5) = 20, half 42 gives 8 + int(500.5) = 508. Even halves are whole
    // centimetres, with a 6-pixel tick (16 to 10) and a number centred in a 20-pixel box above it.
    // Odd halves get a 3-pixel tick (16 to 13).
    QImage img(539, 17, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 225));
    QPainter p(&img);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(8);
    p.setFont(font);
    const double step = 500.0 / 21;
    for (int half = 0; half <= 42; ++half) {
        const int x = 8 + int(half * step / 2 + 0.5);
        const bool whole = half % 2 == 0;
        p.setPen(Qt::black);
        p.drawLine(x, 16, x, whole ? 10 : 13);
        if (whole)
            p.drawText(QRect(x - 10, 0, 20, 10), Qt::AlignCenter, QString::number(half / 2));
    }
    // The base line runs the full width of the image, under all the ticks.
    p.drawLine(0, 16, 538, 16);
    return img;
}

// The panel is a child of parent, so Qt deletes it with that parent. An empty caption is the
// default for the plain container panels.
BevelPanel* makePanel(QWidget* parent, const char* name, QRect place, const QString& caption = {})
{
    auto* p = new BevelPanel(parent);
    p->setGeometry(place);
    p->setObjectName(QLatin1String(name));
    p->setCaption(caption);
    return p;
}

// A button named for assistive technology by its command; a key that runs it from anywhere in
// the window is shown in its hint.
FlatButton* makeButton(QWidget* parent, const char* name, QRect place, const char* hint,
                       const char* glyph, const char* command, const char* key = nullptr)
{
    // Every button gets its geometry, object name and accessible name before the optional key and
    // the icon are set up.
    auto* b = new FlatButton(parent);
    b->setGeometry(place);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(QString::fromUtf8(command));
    QString shownHint = QString::fromUtf8(hint);
    if (key) {
        const QKeySequence sequence(QString::fromLatin1(key));
        // The shortcut belongs to the top-level window, not the button's panel, so the key works
        // wherever the focus is in that window. Its activation clicks the button, which runs the
        // same path as a mouse click.
        auto* shortcut = new QShortcut(sequence, parent->window());
        QObject::connect(shortcut, &QShortcut::activated, b, &QAbstractButton::click);
        // NativeText writes the key as the platform shows it, so a hint reads e.g. "Open as ...
        // (Ctrl+O)".
        shownHint += QStringLiteral(" (%1)").arg(sequence.toString(QKeySequence::NativeText));
    }
    b->setHint(shownHint);
    b->setGlyph(QStringLiteral(":/glyphs/%1.svg").arg(QLatin1String(glyph)));
    // The icon is square and fits the shorter side less a margin. A 51 by 50 toolbar button gives
    // side 50, margin 14, a 36 by 36 icon. A 25 by 25 window button gives margin 6 and a 19 by 19
    // icon.
    const int side = std::min(place.width(), place.height());
    const int margin = side < 30 ? 6 : 14;
    b->setIconSize(QSize(side - margin, side - margin));
    return b;
}

// The field reports through the given platform. Its text colour comes from the caller, and hint
// becomes the tooltip, so an empty hint shows no tooltip.
ReportingLineEdit* makeField(Platform& platform, QWidget* parent, const char* name, QRect place,
                             const QColor& color, bool readOnly, const char* hint,
                             const char* holds)
{
    auto* e = new ReportingLineEdit(platform, parent);
    e->setGeometry(place);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(QString::fromUtf8(holds));
    e->setReadOnly(readOnly);
    e->setToolTip(QString::fromUtf8(hint));
    setTextColors(e, color);
    // The narrow fields hold up to four digits: a face with narrow figures fits them.
    QFont figures(QStringLiteral("Liberation Sans"));
    // Pixel size, not point size, so the four digits take the same room whatever the screen's DPI.
    figures.setPixelSize(11);
    e->setFont(figures);
    return e;
}

// The lists are 105 pixels wide: with a slim arrow and their text a pixel smaller than the
// window's, the longest model name ("CD BOX - FRONT") shows whole.
void makeCompact(QComboBox* list)
{
    // One style for every list, living as long as the application.
    static CompactListStyle* const style = [] {
        // Built once on the first call and shared by every list. Parenting it to the application
        // object makes the application delete it, since setStyle does not take ownership of the
        // style.
        auto* created = new CompactListStyle;
        created->setParent(QCoreApplication::instance());
        return created;
    }();
    list->setStyle(style);
    QFont font = list->font();
    // One pixel below the list's current font. This needs the font to carry a pixel size.
    font.setPixelSize(font.pixelSize() - 1);
    list->setFont(font);
}

// Assistive technology on Linux names a drop-down list by the label whose buddy it is (the
// list's own name there is the entry shown). The label is not shown: the list's place in the
// window says what it holds.
void nameList(QComboBox* list, const char* role)
{
    // The list carries the name itself as well, for tools that read the accessible name directly.
    list->setAccessibleName(QString::fromUtf8(role));
    auto* caption = new QLabel(QString::fromUtf8(role), list->parentWidget());
    // E.g. "paperList" gets a hidden "paperListCaption". The label is a sibling of the list, so
    // the panel owns both.
    caption->setObjectName(list->objectName() + QStringLiteral("Caption"));
    caption->setBuddy(list);
    caption->hide();
}

// Builds the list class that the printer list also uses, then applies the compact style and the
// hidden caption. The caller sets the colours.
QComboBox* makeList(QWidget* parent, const char* name, QRect place, const char* role)
{
    auto* list = new RefreshingComboBox(parent);
    list->setGeometry(place);
    list->setObjectName(QLatin1String(name));
    makeCompact(list);
    nameList(list, role);
    return list;
}

} // namespace

void MainWindow::buildLayout()
{
    // Order matters: orderTabs links the help text and the slot views, which only exist after
    // buildPictureArea.
    buildToolbar();
    buildSettings();
    buildPictureArea();
    orderTabs();
    // The icons are filled after the status bar's paint hook is set, but before the window can
    // first paint. They are members, so the hook sees them.
    m_paletteIcon = drawIcon(QSize(15, 14), [](QPainter& p) {
        const QColor colors[] = {Qt::red, Qt::yellow, Qt::green, Qt::blue};
        p.setPen(Qt::black);
        p.setBrush(QColor(230, 200, 150));
        p.drawEllipse(QRectF(0.5, 0.5, 14, 13));
        for (int i = 0; i < 4; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(colors[i]);
            // Four 3.5-pixel dots on a 2 by 2 grid: i % 2 picks the column (x 2.5 or 7.5) and i /
            // 2 the row (y 2.5 or 7.0), inside the 14 by 13 beige disc.
            p.drawEllipse(QRectF(2.5 + (i % 2) * 5, 2.5 + (i / 2) * 4.5, 3.5, 3.5));
        }
    });
    // A 13-pixel blue disc with a bold white "i" centred on it, on a 14 by 13 image.
    m_infoIcon = drawIcon(QSize(14, 13), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 80, 200));
        p.drawEllipse(QRectF(0, 0, 13, 13));
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7, QFont::Bold));
        p.drawText(QRectF(0, 0, 13, 13), Qt::AlignCenter, QStringLiteral("i"));
    });
}

void MainWindow::buildToolbar()
{
    struct Button
    {
        // Points at the MainWindow member to fill, so one loop creates the buttons and stores each
        // into its own field.
        FlatButton** button;
        const char* name;
        QRect place;
        const char* hint;
        const char* glyph;
        const char* command; // the button's name for assistive technology
        // Defaults to no key. Only the entries that list a key get a window-wide shortcut and a
        // key in their hint.
        const char* key = nullptr;
    };
    // The tall column on the window's left edge. The eight tool buttons stack down it at about 50
    // to 60 pixel steps.
    m_toolbar = makePanel(this, "toolbar", QRect(0, 0, 65, 496));
    const Button tools[] = {
        {&m_openParametersButton,
         "openParametersButton",
         {7, 18, 51, 50},
         "Open as ...",
         "open",
         "Open as ...",
         "Ctrl+O"},
        {&m_saveParametersButton,
         "saveParametersButton",
         {7, 68, 51, 49},
         "Save as ...",
         "save",
         "Save as ...",
         "Ctrl+S"},
        {&m_choosePrinterButton,
         "choosePrinterButton",
         {7, 129, 51, 50},
         "Resolution / DPI",
         "resolution",
         "Resolution / DPI"},
        {&m_printButton,
         "printButton",
         {7, 179, 51, 50},
         "Print now",
         "print",
         "Print now",
         "Ctrl+P"},
        {&m_calibrateButton,
         "calibrateButton",
         {6, 241, 52, 49},
         "Calibrate pictures on your printer ( print form only not pictures ...)",
         "calibrate",
         "Calibrate"},
        {&m_converterButton,
         "converterButton",
         {8, 302, 50, 50},
         "Converter : JPG to BMP ...",
         "converter",
         "Converter : JPG to BMP ..."},
        {&m_gradientButton,
         "gradientButton",
         {6, 365, 52, 48},
         "Gradient ...",
         "gradient",
         "Gradient ..."},
        {&m_splashButton, "splashButton", {7, 426, 51, 50}, "", "info", "About Tessaroo"},
    };
    for (const Button& b : tools)
        *b.button = makeButton(m_toolbar, b.name, b.place, b.hint, b.glyph, b.command, b.key);

    // Three 25-pixel buttons stacked at a 32-pixel pitch (y 3, 35, 67) at the window's right edge.
    // Only Help has a key (F1).
    m_windowButtons = makePanel(this, "windowButtons", QRect(582, 1, 32, 96));
    const Button window[] = {
        {&m_minimizeButton, "minimizeButton", {3, 3, 25, 25}, "Reduce", "reduce", "Reduce"},
        {&m_helpButton, "helpButton", {3, 35, 25, 25}, "Help", "help", "Help", "F1"},
        {&m_closeButton, "closeButton", {3, 67, 25, 25}, "Close", "close", "Close"},
    };
    for (const Button& b : window)
        *b.button = makeButton(m_windowButtons, b.name, b.place, b.hint, b.glyph, b.command, b.key);

    // Sits just under the window buttons panel (which ends at y 97) and holds the single preview
    // button.
    m_previewPanel = makePanel(this, "previewPanel", QRect(582, 99, 32, 32));
    m_previewButton = makeButton(m_previewPanel, "previewButton", QRect(3, 3, 25, 25),
                                 "Page preview ...", "preview", "Page preview ...");
}

void MainWindow::buildSettings()
{
    // Fills the space between the toolbar and the right-hand column at x 582. The settings take
    // its top 135 pixels; the ruler and picture area follow in buildPictureArea.
    m_workArea = makePanel(this, "workArea", QRect(63, -1, 519, 498));
    m_settingsPanel = makePanel(m_workArea, "settingsPanel", QRect(1, 1, 517, 135));
    m_textEditorCaption = makePanel(m_settingsPanel, "textEditorCaption", QRect(8, 5, 113, 17),
                                    QStringLiteral("Put text on picture"));
    m_textEditorButton = makeButton(m_settingsPanel, "textEditorButton", QRect(38, 25, 52, 50),
                                    "Text Editor", "texteditor", "Text Editor");
    m_stretchCaption = makePanel(m_settingsPanel, "stretchCaption", QRect(8, 81, 113, 17),
                                 QStringLiteral("Stretch pictures"));

    struct Field
    {
        ReportingLineEdit** field;
        const char* name;
        QRect place;
        // Chooses both colour and editability through makeFields; there is no other way to mark a
        // field read-only here.
        bool input; // yellow and typed into, else aqua and read-only
        const char* hint;
        const char* holds; // the field's name for assistive technology
    };
    const Field sizes[] = {
        {&m_printedWidthField,
         "printedWidthField",
         {20, 102, 37, 21},
         true,
         "Stretch pictures / X / Pixels",
         "Printed width in pixels"},
        {&m_printedHeightField,
         "printedHeightField",
         {72, 102, 37, 21},
         true,
         "Stretch pictures / Y / Pixels",
         "Printed height in pixels"},
    };
    // A generic lambda, so arrays of any length (2, 8 and 6 entries below) go through the same
    // loop. It captures this for platform() and m_settingsPanel.
    const auto makeFields = [this](const auto& table) {
        for (const Field& f : table)
            *f.field = makeField(platform(), m_settingsPanel, f.name, f.place,
                                 f.input ? kYellow : kAqua, !f.input, f.hint, f.holds);
    };
    makeFields(sizes);

    // The 22 spaces push "Picture N°2" over the second column of position fields, which starts at
    // x 277, about 137 pixels to the right of the first.
    m_positionsCaption = makePanel(m_settingsPanel, "positionsCaption", QRect(128, 5, 262, 17),
                                   QStringLiteral("Picture N°1") + QString(22, QLatin1Char(' ')) +
                                       QStringLiteral("Picture N°2 "));
    // Two columns, picture 1 at x 161/213 and picture 2 at x 298/351, each with an X row at y 52
    // and a Y row at y 96. The centimetre fields are typed into; the pixel fields beside them are
    // read-only.
    const Field positions[] = {
        {&m_x1CmField, "x1CmField", {161, 52, 31, 21}, true, "Cm", "Picture 1 X in cm"},
        {&m_x1PixelsField, "x1PixelsField", {213, 52, 31, 21}, false, "", "Picture 1 X in pixels"},
        {&m_y1CmField, "y1CmField", {161, 96, 31, 21}, true, "Cm", "Picture 1 Y in cm"},
        {&m_y1PixelsField, "y1PixelsField", {213, 96, 31, 21}, false, "", "Picture 1 Y in pixels"},
        {&m_x2CmField, "x2CmField", {298, 52, 30, 21}, true, "Cm", "Picture 2 X in cm"},
        {&m_x2PixelsField, "x2PixelsField", {351, 52, 30, 21}, false, "", "Picture 2 X in pixels"},
        {&m_y2CmField, "y2CmField", {298, 96, 30, 21}, true, "Cm", "Picture 2 Y in cm"},
        {&m_y2PixelsField, "y2PixelsField", {351, 96, 30, 21}, false, "", "Picture 2 Y in pixels"},
    };
    makeFields(positions);
    const struct
    {
        const char* name;
        int x, y;
        const char* text;
    } units[] = {{"x1CmUnit", 163, 36, "Cm"},         {"y1CmUnit", 163, 80, "Cm"},
                 {"x2CmUnit", 300, 36, "Cm"},         {"y2CmUnit", 300, 80, "Cm"},
                 {"x1PixelsUnit", 213, 36, "Pixels"}, {"y1PixelsUnit", 213, 80, "Pixels"},
                 {"x2PixelsUnit", 351, 36, "Pixels"}, {"y2PixelsUnit", 351, 80, "Pixels"}};
    for (const auto& u : units) {
        auto* l = new QLabel(QLatin1String(u.text), m_settingsPanel);
        l->setGeometry(u.x, u.y, 40, 14);
        l->setObjectName(QLatin1String(u.name));
    }
    const struct
    {
        const char* name;
        int x, y;
        const char* letter;
    } axes[] = {{"x1Axis", 140, 54, "X"},
                {"y1Axis", 140, 98, "Y"},
                {"x2Axis", 277, 54, "X"},
                {"y2Axis", 277, 98, "Y"}};
    for (const auto& a : axes) {
        auto* l = new QLabel(QLatin1String(a.letter), m_settingsPanel);
        l->setGeometry(a.x, a.y, 16, 16);
        l->setObjectName(QLatin1String(a.name));
        l->setAlignment(Qt::AlignCenter);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, QColor(0x20, 0x20, 0x60));
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
        // Without auto fill a QLabel does not paint its Window colour, and the dark badge would
        // not show.
        l->setAutoFillBackground(true);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
    }

    // One fixed entry and disabled, so the user cannot change the paper. The printable figures
    // below are filled from the printer.
    m_paperList = makeList(m_settingsPanel, "paperList", QRect(399, 8, 105, 21), "Paper");
    m_paperList->addItem(QStringLiteral("Format A4"));
    m_paperList->setEnabled(false);
    setTextColors(m_paperList, kWhite);
    // All read-only. The two pixel fields get a 10 by 10 place and are hidden just after, so they
    // exist for their values but never show and are left out of the tab order.
    const Field capabilities[] = {
        {&m_printableWidthMmField,
         "printableWidthMmField",
         {399, 32, 49, 21},
         false,
         "A4",
         "Printable width in mm"},
        {&m_printableHeightMmField,
         "printableHeightMmField",
         {455, 32, 49, 21},
         false,
         "A4",
         "Printable height in mm"},
        {&m_resolutionYField,
         "resolutionYField",
         {399, 56, 49, 21},
         false,
         "DPI",
         "Vertical resolution in DPI"},
        {&m_resolutionXField,
         "resolutionXField",
         {455, 56, 49, 21},
         false,
         "DPI",
         "Horizontal resolution in DPI"},
        {&m_printableWidthPixelsField,
         "printableWidthPixelsField",
         {0, 0, 10, 10},
         false,
         "pixel / X",
         "Printable width in pixels"},
        {&m_printableHeightPixelsField,
         "printableHeightPixelsField",
         {0, 0, 10, 10},
         false,
         "pixel / Y",
         "Printable height in pixels"},
    };
    makeFields(capabilities);
    m_printableWidthPixelsField->hide();
    m_printableHeightPixelsField->hide();
    // Model names come from labelModelTable in row order, so a list index maps straight to a table
    // row.
    m_modelList = makeList(m_settingsPanel, "modelList", QRect(399, 80, 105, 21), "Label model");
    // The list's index of a model is its own (labelModelTable's order).
    for (const LabelModelRow& row : labelModelTable())
        m_modelList->addItem(row.text);
    setTextColors(m_modelList, kWhite);
    // Built with the same steps makeList takes, but placed one pixel further right (x 400) than
    // the paper and model lists.
    m_printerList = new RefreshingComboBox(m_settingsPanel);
    m_printerList->setGeometry(400, 106, 105, 21);
    m_printerList->setObjectName(QStringLiteral("printerList"));
    makeCompact(m_printerList);
    nameList(m_printerList, "Printer");
    setTextColors(m_printerList, kWhite);
}

// Tab goes through the window in reading order, column by column: the toolbar, the settings
// (the text editor, the printed size, picture 1's position, picture 2's, the printer's figures
// and lists), the picture area (the help text while it shows, the slot shown, the picture
// switches), then the window buttons and the preview. Hidden controls are passed over.
void MainWindow::orderTabs()
{
    // The fixed part of the chain runs through the toolbar and the settings and ends at the help
    // text. The slot views and the remaining buttons are appended after it.
    std::vector<QWidget*> order = {m_openParametersButton,
                                   m_saveParametersButton,
                                   m_choosePrinterButton,
                                   m_printButton,
                                   m_calibrateButton,
                                   m_converterButton,
                                   m_gradientButton,
                                   m_splashButton,
                                   m_textEditorButton,
                                   m_printedWidthField,
                                   m_printedHeightField,
                                   m_x1CmField,
                                   m_x1PixelsField,
                                   m_y1CmField,
                                   m_y1PixelsField,
                                   m_x2CmField,
                                   m_x2PixelsField,
                                   m_y2CmField,
                                   m_y2PixelsField,
                                   m_paperList,
                                   m_printableWidthMmField,
                                   m_printableHeightMmField,
                                   m_resolutionYField,
                                   m_resolutionXField,
                                   m_modelList,
                                   m_printerList,
                                   m_helpText};
    // Slot views follow in slotTable's row order, the order buildPictureArea stored them in.
    for (const SlotWidgets& slot : m_slotWidgets)
        order.push_back(slot.view);
    // Each entry is cast to QWidget* so the braced list deduces one element type from the
    // differently typed members.
    for (QWidget* w :
         {static_cast<QWidget*>(m_picture1Button), static_cast<QWidget*>(m_picture2Button),
          static_cast<QWidget*>(m_minimizeButton), static_cast<QWidget*>(m_helpButton),
          static_cast<QWidget*>(m_closeButton), static_cast<QWidget*>(m_previewButton)})
        order.push_back(w);
    // Each call puts order[i] straight after order[i - 1]. With N widgets, N - 1 calls link the
    // whole chain.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MainWindow::buildPictureArea()
{
    // The ruler view is 539 pixels wide inside a 517-pixel panel, so its right end is clipped. The
    // last tick, at image x 508, lands at panel x 509 and stays visible.
    m_rulerPanel = makePanel(m_workArea, "rulerPanel", QRect(1, 136, 517, 20));
    m_rulerView = new PictureView(m_rulerPanel);
    m_rulerView->setGeometry(1, 1, 539, 17);
    m_rulerView->setObjectName(QStringLiteral("rulerView"));
    m_rulerView->setCursor(Qt::ArrowCursor);
    m_rulerView->setPicture(Picture::fromImage(rulerPicture()));

    m_pictureArea = makePanel(m_workArea, "pictureArea", QRect(1, 156, 515, 340));
    m_pictureArea->setColor(Qt::white);
    m_pictureArea->setBevels(BevelPanel::Bevel::None, BevelPanel::Bevel::None);
    // Index i ties row i of slotTable to m_slotWidgets[i]. Each slot panel gets its name, place
    // and caption from that row, and the caption also names its view for assistive technology.
    for (size_t i = 0; i < kSlotRowCount; ++i) {
        const SlotRow& row = slotTable()[i];
        BevelPanel* panel =
            makePanel(m_pictureArea, row.panelName, row.panelPlace, QString::fromUtf8(row.caption));
        panel->setBevels(BevelPanel::Bevel::Lowered, BevelPanel::Bevel::Raised);
        auto* view = new SlotButton(panel);
        view->setGeometry(row.viewPlace);
        view->setObjectName(QLatin1String(row.viewName));
        view->setAccessibleName(QString::fromUtf8(row.caption));
        view->setToolTip(kLoadPictureHint);
        m_slotWidgets[i] = {panel, view};
    }
    // The two switches share the 20-pixel column at x 495, right of the slot panels. Together they
    // run from y 1 down to y 319, just above the status bar at y 318.
    m_picture1Button =
        makeButton(m_pictureArea, "picture1Button", QRect(495, 1, 20, 158), "", "up", "Picture 1");
    m_picture2Button = makeButton(m_pictureArea, "picture2Button", QRect(495, 158, 20, 161), "",
                                  "down", "Picture 2");
    // Overrides makeButton's 14 by 14 icon, which a 20-pixel side with a 6-pixel margin would
    // give.
    m_picture1Button->setIconSize(QSize(16, 16));
    m_picture2Button->setIconSize(QSize(16, 16));
    m_statusBar = new StatusBar(m_pictureArea);
    m_statusBar->setGeometry(1, 318, 513, 21);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    // Two panels 100 wide. The text goes into the panel at index 1, and onPaint draws the two
    // icons over the bar.
    m_statusBar->setPanels({100, 100});
    m_statusBar->setPanelText(1, QStringLiteral("Tessaroo Version 4.0 B"));
    // The icons are drawn with every paint of the status bar, so they need no timer.
    m_statusBar->onPaint = [this](QPainter& p) {
        p.drawImage(QPoint(10, 4), m_paletteIcon);
        p.drawImage(QPoint(225, 5), m_infoIcon);
    };
    // Covers the slot area left of the picture switches (494 by 320). The read-only text fills it
    // with the vertical scroll bar always shown, and the panel starts hidden.
    m_helpPanel = makePanel(m_pictureArea, "helpPanel", QRect(1, 1, 494, 320));
    m_helpText = new QTextEdit(m_helpPanel);
    m_helpText->setObjectName(QStringLiteral("helpText"));
    m_helpText->setAccessibleName(QStringLiteral("Help"));
    m_helpText->setGeometry(m_helpPanel->rect());
    m_helpText->setReadOnly(true);
    m_helpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_helpPanel->hide();
}

} // namespace tessaroo
