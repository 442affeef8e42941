// SPDX-License-Identifier: GPL-3.0-or-later
// A printer double for tests: printers and capabilities set by the test, every job and every
// drawing on its page recorded.
#pragma once

#include "formats/Picture.h"
#include "printing/Printer.h"

#include <QImage>
#include <vector>

namespace tessaroo {

class RecordingPrinter : public Printer, private PageCanvas
{
public:
    struct Device
    {
        QString name;
        DeviceCaps caps;
    };
    struct DrawOp
    {
        enum class Kind { Bitmap, StretchDraw };
        Kind kind;
        QRect dest;
        QImage image;    // Bitmap: the bits handed over
        Picture picture; // StretchDraw: the picture drawn
    };
    struct Job
    {
        QString printer;
        QString title;
        std::vector<DrawOp> ops;
        bool ended = false;
        bool aborted = false;
    };

    std::vector<Device> devices;
    int current = -1;
    std::vector<Job> jobs;
    // Set to make the next beginDoc()/endDoc() fail with this text.
    QString failBeginDoc;
    QString failEndDoc;

    // One printer with the given capabilities, made current.
    static DeviceCaps capsFor(int dpi, int horzRes, int vertRes, int horzSize, int vertSize);

    // Set to keep the answer to findPrinters until answerPrinters() is called, as a print
    // system that is slow to answer would.
    bool answerLater = false;
    void answerPrinters();
    // How many times the printers were asked for.
    int searches = 0;

    QStringList printers() const override;
    int printerIndex() const override { return current; }
    void setPrinterIndex(int index) override;
    DeviceCaps deviceCaps() const override;
    void findPrinters(std::function<void()> ready) override;
    bool lookingForPrinters() const override { return m_pendingAnswer != nullptr; }
    void setTitle(const QString& title) override { m_title = title; }
    QString title() const override { return m_title; }
    void beginDoc() override;
    PageCanvas& canvas() override;
    void endDoc() override;
    void abortDoc() override;
    bool printing() const override { return m_printing; }

private:
    void drawImage(const QRect& dest, const QImage& bits) override;
    void stretchDraw(const QRect& dest, const Picture& picture) override;

    QString m_title;
    bool m_printing = false;
    std::function<void()> m_pendingAnswer;
};

} // namespace tessaroo
