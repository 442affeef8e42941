// SPDX-License-Identifier: GPL-3.0-or-later
// The real printer object: the CUPS destinations (through Qt's printer support) followed by
// the built-in "Print to PDF" printer, which writes the job to a PDF file the user names.
#pragma once

#include "platform/Printer.h"

#include <QPainter>
#include <QPrinter>
#include <map>
#include <memory>

namespace tessaroo {

class QtPrinter : public Printer {
public:
    static constexpr const char* kPdfPrinterName = "Print to PDF";
    static constexpr int kPdfResolution = 600;

    QtPrinter();
    ~QtPrinter() override;

    QStringList printers() const override;
    int printerIndex() const override;
    void setPrinterIndex(int index) override;
    DeviceCaps deviceCaps() const override;

    void setTitle(const QString& title) override { m_title = title; }
    QString title() const override { return m_title; }
    void beginDoc() override;
    PageCanvas& canvas() override;
    void endDoc() override;
    void abortDoc() override;
    bool printing() const override { return m_job != nullptr; }

    // A QPrinter set up for the current printer, for the system print dialog.
    std::unique_ptr<QPrinter> makeDialogPrinter() const;
    // Takes what was confirmed in the print dialog as the current printer and its settings.
    void acceptDialogPrinter(const QPrinter& printer);

private:
    bool currentIsPdf() const;
    void configure(QPrinter& printer) const;
    int resolutionOf(const QString& name) const;

    mutable QStringList m_names; // CUPS destinations, as last listed by printers()
    mutable QString m_current;   // name of the current printer, empty: not chosen yet
    QString m_title;
    std::map<QString, int> m_resolutionChosen; // resolutions confirmed in the print dialog
    std::unique_ptr<QPrinter> m_job;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PageCanvas> m_canvas;
};

// Default resolution (dots per inch across) of a CUPS queue's driver, 0 when unknown.
int cupsDefaultResolution(const QString& printerName);

} // namespace tessaroo
