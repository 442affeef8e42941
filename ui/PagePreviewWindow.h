// SPDX-License-Identifier: GPL-3.0-or-later
// The page preview: the whole sheet of the current printer with the label's pictures, or the
// calibration frames, where the print puts them, following every change of the label.
#pragma once

#include "model/PagePreview.h"
#include "ui/AppWindow.h"

class QLabel;
class QRadioButton;
class QScrollArea;
class QToolButton;

namespace tessaroo {

class Label;
class PagePreviewWindow;
class PrinterCorrectionPanel;

// The sheet with a centimetre ruler along its top and left edges.
class SheetView : public QWidget
{
    Q_OBJECT
public:
    explicit SheetView(PagePreviewWindow& window);

    static constexpr int kRuler = 20; // the rulers' width in screen pixels
    static constexpr int kGap = 8;    // between the rulers and the sheet, and round it

    // Where the sheet's top-left corner is drawn.
    QPoint sheetOrigin() const { return QPoint(kRuler + kGap, kRuler + kGap); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void drawRulers(QPainter& painter);
    PagePreviewWindow& m_window;
};

class PagePreviewWindow : public AppWindow
{
    Q_OBJECT
public:
    PagePreviewWindow(Label& label, Platform& platform, QWidget* parent = nullptr);

    // Shows the window (raising it when already open) with the page as it is now.
    void showPreview();

    const PagePreview& preview() const { return m_preview; }
    // Screen pixels per device pixel of the printer.
    double scale() const { return m_scale; }
    bool fitting() const { return m_fitting; }
    // The scale at which the sheet shows at its true size on this screen.
    double actualSizeScale() const;

    void zoomToFit();
    void zoomToActualSize();
    // Zooms by the factor, leaving the fit, between 2 % and 800 % of true size.
    void zoomBy(double factor);
    // Describes the page again from the label and redraws it.
    void refresh();

signals:
    // The correction panel's "Print check page" was clicked.
    void checkPageRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRadioButton* m_labelChoice;       // "Label": the pictures as "Print now" puts them
    QRadioButton* m_calibrationChoice; // "Calibration frames"
    QRadioButton* m_checkPageChoice;   // "Check page": what "Print check page" prints
    QToolButton* m_fitButton;          // "Fit": the whole sheet in the window
    QToolButton* m_actualSizeButton;   // "100 %": true size on the screen
    QLabel* m_zoomText;
    QScrollArea* m_scrollArea;
    SheetView* m_sheetView;
    QLabel* m_figuresText;
    // The current printer's correction, with "Print check page", above the figures.
    PrinterCorrectionPanel* m_correctionPanel;

    void changed();
    void setScale(double scale);
    double fitScale() const;
    void layoutSheet();

    Label& m_label;
    PagePreview m_preview;
    double m_scale = 0.1;
    bool m_fitting = true;
    bool m_stale = true; // the label changed while the window was hidden
};

} // namespace tessaroo
