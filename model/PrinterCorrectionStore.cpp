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
    return QStringLiteral("PrinterCorrection/") + QString::fromLatin1(QUrl::toPercentEncoding(printer));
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

SettingsCorrectionStore::SettingsCorrectionStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Tessaroo"),
                                             QStringLiteral("Tessaroo")))
{
}

SettingsCorrectionStore::SettingsCorrectionStore(const QString& file)
    : m_settings(std::make_unique<QSettings>(file, QSettings::IniFormat))
{
}

SettingsCorrectionStore::~SettingsCorrectionStore() = default;

PrinterCorrection SettingsCorrectionStore::load(const QString& printer) const
{
    const QString group = groupOf(printer) + QLatin1Char('/');
    PrinterCorrection correction;
    correction.acrossMm = number(*m_settings, group + QStringLiteral("AcrossMm"), 0);
    correction.downMm = number(*m_settings, group + QStringLiteral("DownMm"), 0);
    correction.scaleAcrossPercent =
        number(*m_settings, group + QStringLiteral("ScaleAcrossPercent"), 100);
    correction.scaleDownPercent =
        number(*m_settings, group + QStringLiteral("ScaleDownPercent"), 100);
    // A file edited by hand with numbers no correction can have: the printer has none.
    if (correctionOutOfBounds(correction))
        return {};
    return correction;
}

void SettingsCorrectionStore::save(const QString& printer, const PrinterCorrection& correction)
{
    const QString group = groupOf(printer);
    if (correction.isNone()) {
        m_settings->remove(group);
    } else {
        m_settings->beginGroup(group);
        m_settings->setValue(QStringLiteral("AcrossMm"), QString::number(correction.acrossMm));
        m_settings->setValue(QStringLiteral("DownMm"), QString::number(correction.downMm));
        m_settings->setValue(QStringLiteral("ScaleAcrossPercent"),
                             QString::number(correction.scaleAcrossPercent));
        m_settings->setValue(QStringLiteral("ScaleDownPercent"),
                             QString::number(correction.scaleDownPercent));
        m_settings->endGroup();
    }
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw Error(QStringLiteral("The printer correction could not be kept in %1.")
                        .arg(m_settings->fileName()));
}

} // namespace tessaroo
