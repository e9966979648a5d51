#!/usr/bin/python3
"""Locks or unlocks the default collection of the session's Secret Service
(the private gnome-keyring of with_private_keyring.sh). Locking is the
standard Lock call; unlocking without a prompt needs gnome-keyring's own
interface, which takes the collection's password over a plain session.

usage: vault.py lock|unlock [PASSWORD]"""
import sys

import dbus

SERVICE = "org.freedesktop.secrets"
PATH = "/org/freedesktop/secrets"


def main():
    bus = dbus.SessionBus()
    service = bus.get_object(SERVICE, PATH)
    secrets = dbus.Interface(service, "org.freedesktop.Secret.Service")
    # The calls take the collection's own path, not its alias.
    path = secrets.ReadAlias("default")
    collection = dbus.Interface(bus.get_object(SERVICE, path), "org.freedesktop.DBus.Properties")
    if sys.argv[1] == "lock":
        secrets.Lock([path])
    else:
        password = sys.argv[2] if len(sys.argv) > 2 else "talvik-test"
        _, session = secrets.OpenSession("plain", dbus.String("", variant_level=1))
        secret = (session, dbus.ByteArray(b""), dbus.ByteArray(password.encode()), "text/plain")
        dbus.Interface(service, "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface") \
            .UnlockWithMasterPassword(path, secret)
    locked = bool(collection.Get("org.freedesktop.Secret.Collection", "Locked"))
    return 0 if locked == (sys.argv[1] == "lock") else 1


if __name__ == "__main__":
    sys.exit(main())
