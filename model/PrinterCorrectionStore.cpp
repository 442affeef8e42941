// SPDX-License-Identifier: GPL-3.0-or-later
// The printers' corrections in the program's settings.
#include "model/PrinterCorrectionStore.h"

#include "formats/Error.h"

#include <QSettings>
#include <QUrl>

namespace tessaroo {

namespace {

// A printer's group: its name with every character that the settings give a meaning of their
// own ('/' between a queue and its instance, '\', '%') written as %XX.
QString groupOf(const QString& printer)
{
    return QStringLiteral("PrinterCorrection/") +
           QString::fromLatin1(QUrl::toPercentEncoding(printer));
}

// A number kept as text with a point, whatever the locale; a value that is no number reads as
// the fallback.
double number(const QSettings& settings, const QString& key, double fallback)
{
    bool ok = false;
    const double value = settings.value(key).toString().toDouble(&ok);
    return ok ? value : fallback;
}

} // namespace

SettingsCorrectionStore::SettingsCorrectionStore() = default;

SettingsCorrectionStore::SettingsCorrectionStore(const QString& file) : m_file(file) {}

QSettings& SettingsCorrectionStore::settings() const
{
    if (!m_settings)
        m_settings = m_file.isEmpty() ? std::make_unique<QSettings>(
                                            QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Tessaroo"), QStringLiteral("Tessaroo"))
                                      : std::make_unique<QSettings>(m_file, QSettings::IniFormat);
    return *m_settings;
}

SettingsCorrectionStore::~SettingsCorrectionStore() = default;

PrinterCorrection SettingsCorrectionStore::load(const QString& printer) const
{
    const QString group = groupOf(printer) + QLatin1Char('/');
    PrinterCorrection correction;
    correction.acrossMm = number(settings(), group + QStringLiteral("AcrossMm"), 0);
    correction.downMm = number(settings(), group + QStringLiteral("DownMm"), 0);
    correction.scaleAcrossPercent =
        number(settings(), group + QStringLiteral("ScaleAcrossPercent"), 100);
    correction.scaleDownPercent =
        number(settings(), group + QStringLiteral("ScaleDownPercent"), 100);
    // A file edited by hand with numbers no correction can have: the printer has none.
    if (correctionOutOfBounds(correction))
        return {};
    return correction;
}

void SettingsCorrectionStore::save(const QString& printer, const PrinterCorrection& correction)
{
    const QString group = groupOf(printer);
    QSettings& kept = settings();
    if (correction.isNone()) {
        kept.remove(group);
    } else {
        kept.beginGroup(group);
        kept.setValue(QStringLiteral("AcrossMm"), QString::number(correction.acrossMm));
        kept.setValue(QStringLiteral("DownMm"), QString::number(correction.downMm));
        kept.setValue(QStringLiteral("ScaleAcrossPercent"),
                      QString::number(correction.scaleAcrossPercent));
        kept.setValue(QStringLiteral("ScaleDownPercent"),
                      QString::number(correction.scaleDownPercent));
        kept.endGroup();
    }
    kept.sync();
    if (kept.status() != QSettings::NoError)
        throw Error(
            QStringLiteral("The printer correction could not be kept in %1.").arg(kept.fileName()));
}

} // namespace tessaroo
