#pragma once

#include "platform/secure_store.h"

#include "wait_for.h"

#include <gtest/gtest.h>

// What every secure store must do, checked against the in-memory fake and the
// real vault alike: absent keys read as nothing, values round-trip exactly
// (also non-ASCII and long ones), removing an absent key succeeds.
inline void checkSecureStoreContract(talvik::SecureStore &store)
{
    const QString key = QStringLiteral("contract_check_key");
    talvik::test::waitFor(store.remove(key));
    EXPECT_EQ(talvik::test::waitFor(store.read(key)), std::nullopt);

    const QString value = QStringLiteral("ключ=\"значение\"; ") + QString(2000, QLatin1Char('k'));
    talvik::test::waitFor(store.write(key, value));
    EXPECT_EQ(talvik::test::waitFor(store.read(key)), std::optional<QString>(value));

    talvik::test::waitFor(store.write(key, QString()));
    EXPECT_EQ(talvik::test::waitFor(store.read(key)), std::optional<QString>(QString()));

    talvik::test::waitFor(store.remove(key));
    talvik::test::waitFor(store.remove(key));
    EXPECT_EQ(talvik::test::waitFor(store.read(key)), std::nullopt);
}
