// SPDX-License-Identifier: GPL-3.0-or-later
// The reference of the start-up benchmark: a bare Qt window of the main window's size and
// kind, which draws a line of text as the main window does, reports its first paint and ends
// as the program does.
#include <QApplication>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

class BareWindow : public QWidget
{
public:
    BareWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setFixedSize(613, 496);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Text, so that the reference also sets up the fonts (the font database and a first
        // text layout), which any window showing text pays before its first paint.
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.drawText(QRect(8, 5, 200, 17), Qt::AlignLeft, QStringLiteral("Put text on picture"));
        if (m_reported)
            return;
        m_reported = true;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-paint-ns %lld\n",
                    static_cast<long long>(std::chrono::nanoseconds(now).count()));
        std::fflush(stdout);
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    return app.exec();
}
