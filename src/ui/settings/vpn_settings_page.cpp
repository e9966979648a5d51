/*
 * Runs the reads and writes of the settings pages as coroutines that may outlive the page. Both
 * entry points end in readSettings(), which stores the copy and then calls the subclass's
 * settingsRead().
 */
#include "vpn_settings_page.h"

#include <QPointer>

namespace talvik {

VpnSettingsPage::VpnSettingsPage(VpnSettingsService &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
}

void VpnSettingsPage::load()
{
    QCoro::connect(readSettings(), this, [] {});
}

void VpnSettingsPage::change(Write write)
{
    QCoro::connect(writeThenRead(std::move(write)), this, [] {});
}

QCoro::Task<> VpnSettingsPage::readSettings()
{
    QPointer<VpnSettingsPage> self(this);
    // If reads 1 and 2 overlap and 1 answers last, 1 no longer matches the counter and is dropped.
    const int generation = ++m_readGeneration;
    VpnSettingsService &service = m_service;
    VpnSettings settings;
    try {
        settings = co_await service.read();
    } catch (const std::exception &) {
        // The page keeps what it shows; no message.
        co_return;
    }
    if (!self || generation != self->m_readGeneration)
        co_return;
    self->m_settings = settings;
    // Runs after the copy is stored, because subclasses take their values from settings().
    self->settingsRead();
    if (!self->m_loaded) {
        self->m_loaded = true;
        emit self->loadedChanged();
    }
}

QCoro::Task<> VpnSettingsPage::writeThenRead(Write write)
{
    QPointer<VpnSettingsPage> self(this);
    VpnSettingsService &service = m_service;
    try {
        co_await write(service);
    } catch (const std::exception &) {
        // The page keeps its last values; no message.
        co_return;
    }
    if (!self)
        co_return;
    co_await self->readSettings();
}

} // namespace talvik
