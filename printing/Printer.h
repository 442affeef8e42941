// SPDX-License-Identifier: GPL-3.0-or-later
// The printer object: the list of printers, the current one, its device capabilities and
// print jobs of one page drawn through a page canvas.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QImage;

namespace tessaroo {

class FileChooser;
class LongWork;
class Picture;

// What the printer reports about itself, with the meanings the program relies on.
struct DeviceCaps
{
    int logPixelsX = 0;     // default horizontal resolution of the driver, dots per inch
    int logPixelsY = 0;     // default vertical resolution, dots per inch
    int horzRes = 0;        // printable width in device pixels
    int vertRes = 0;        // printable height in device pixels
    int horzSize = 0;       // printable width in whole millimetres
    int vertSize = 0;       // printable height in whole millimetres
    QPoint printableOffset; // the printable area's corner on the sheet, in device pixels
    QSize paperSize;        // the whole sheet in device pixels; empty when unknown
};

// The page of an open job. Device coordinates: (0, 0) is the top-left corner of the
// printable area, one unit is one device pixel.
class PageCanvas
{
public:
    virtual ~PageCanvas() = default;
    // Scales the whole of bits to exactly dest (width and height independently) and draws it
    // without lossy re-encoding. The printer gets the picture at its own pixels.
    virtual void drawImage(const QRect& dest, const QImage& bits) = 0;
    // Draws a picture of any kind stretched into dest; an empty picture draws nothing.
    virtual void stretchDraw(const QRect& dest, const Picture& picture) = 0;
    // Draws the whole of a raster picture as drawImage draws its bits. By default the picture
    // is decoded now and handed to drawImage; a canvas that keeps the page until the job ends
    // keeps the picture instead and reads its rows as it writes the page. Throws Error as
    // drawBitmap does, and when the picture's file no longer holds it.
    virtual void drawRaster(const QRect& dest, const Picture& picture);
};

// Puts the source rectangle of a bitmap on the page, stretched to dest in device pixels, each
// direction on its own; a negative width or height mirrors along that axis. The printer gets
// the source pixels as they are and does the scaling itself. Throws Error for a bitmap that
// holds no picture.
void drawBitmap(PageCanvas& canvas, const QRect& dest, const QRect& source, const QImage& bits);

class Printer : public QObject
{
    Q_OBJECT
public:
    ~Printer() override = default;

    virtual QStringList printers() const = 0;
    // Index of the current printer in printers(), -1 when there is none.
    virtual int printerIndex() const = 0;
    virtual void setPrinterIndex(int index) = 0;
    // Throws Error when there is no current printer or it cannot be asked.
    virtual DeviceCaps deviceCaps() const = 0;

    // Reads the list of printers again without waiting for the print system. ready runs on
    // the calling thread's event loop each time printers(), printerIndex() and deviceCaps()
    // answer from a newer list: once the system answers, or once it has been given up on
    // (then only the printers that need no asking are listed) and again when a late answer
    // comes. A printer that needs no asking runs ready before returning.
    virtual void findPrinters(std::function<void()> ready) { ready(); }
    // True until a first list is known.
    virtual bool lookingForPrinters() const { return false; }

    virtual void setTitle(const QString& title) = 0;
    virtual QString title() const = 0;
    // Begins a job of one page on the current printer. Throws Error when the printer cannot
    // take it, Abort when the user cancelled a step of its own (the PDF printer's file name).
    virtual void beginDoc() = 0;
    virtual PageCanvas& canvas() = 0;
    // Ends the page and sends the job. Throws Error when it cannot be sent; what becomes of it
    // afterwards is told by jobProblem.
    virtual void endDoc() = 0;
    // Drops the open job: nothing is sent and the printer is free again.
    virtual void abortDoc() = 0;
    // True from beginDoc() until endDoc() or abortDoc().
    virtual bool printing() const = 0;

    // Where the printer needs a file name from the user (a printer that writes a file), it
    // asks through this chooser; without one it cannot print to a file.
    virtual void setFileChooser(FileChooser* chooser) { (void)chooser; }
    // Where the printer runs its long work (writing the job's page as it ends and handing it
    // over); without one it runs the work itself, on the calling thread.
    virtual void setLongWork(LongWork* longWork) { (void)longWork; }

signals:
    // A job began (beginDoc() returned) or ended: sent, or dropped by abortDoc() or by an error
    // of endDoc(). Emitted on the printer's thread; printing() already tells the new state.
    void jobBegan();
    void jobEnded();
    // A job that was sent came to nothing or waits: the printer or the print system refused
    // it, or the printer cannot be reached. Emitted on the printer's thread a few seconds
    // after endDoc() at most, with the message for the user.
    void jobProblem(const QString& message);
};

} // namespace tessaroo
