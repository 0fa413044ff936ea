'''A stand-in for PackageKit for python-dbusmock: which installed package
owns which file (SearchFiles), and removing packages (RemovePackages), whose
files then go as a package manager's would. The test sets it up through the
mock interface: AddPackageFile(file, package id), RefuseRemovals(), and reads
back GetRemovals() (one line per RemovePackages call).
'''

import os

import dbus
from dbusmock import MOCK_IFACE

BUS_NAME = 'org.freedesktop.PackageKit'
MAIN_OBJ = '/org/freedesktop/PackageKit'
MAIN_IFACE = 'org.freedesktop.PackageKit'
SYSTEM_BUS = True
TX_IFACE = 'org.freedesktop.PackageKit.Transaction'
EXIT_SUCCESS = dbus.UInt32(1)
EXIT_FAILED = dbus.UInt32(2)
ERROR_NOT_AUTHORIZED = dbus.UInt32(30)


def load(mock, parameters):
    mock.pk_files = {}
    mock.pk_refuse = False
    mock.pk_removals = []
    mock.pk_count = 0
    mock.pk_new_transaction = lambda: new_transaction(mock)
    mock.pk_search = lambda tx, files: search(mock, tx, files)
    mock.pk_remove = lambda tx, ids, deps, auto: remove(mock, tx, ids, deps, auto)
    mock.AddProperties(MAIN_IFACE, {'VersionMajor': dbus.UInt32(1), 'VersionMinor': dbus.UInt32(2)})
    mock.AddMethod(MAIN_IFACE, 'CreateTransaction', '', 'o', 'ret = self.pk_new_transaction()')
    mock.AddMethod(MOCK_IFACE, 'AddPackageFile', 'ss', '', 'self.pk_files[str(args[0])] = str(args[1])')
    mock.AddMethod(MOCK_IFACE, 'RefuseRemovals', '', '', 'self.pk_refuse = True')
    mock.AddMethod(MOCK_IFACE, 'GetRemovals', '', 'as', 'ret = self.pk_removals')


def new_transaction(main):
    main.pk_count += 1
    path = '/%d_pktx' % main.pk_count
    main.AddObject(path, TX_IFACE, {}, [
        ('SearchFiles', 'tas', '', 'objects["%s"].pk_search(self, args[1])' % MAIN_OBJ),
        ('RemovePackages', 'tasbb', '', 'objects["%s"].pk_remove(self, args[1], args[2], args[3])' % MAIN_OBJ),
    ])
    return dbus.ObjectPath(path)


def search(main, tx, files):
    for f in files:
        if str(f) in main.pk_files:
            tx.EmitSignal(TX_IFACE, 'Package', 'uss', [dbus.UInt32(1), main.pk_files[str(f)], 'an app'])
    tx.EmitSignal(TX_IFACE, 'Finished', 'uu', [EXIT_SUCCESS, dbus.UInt32(3)])


def remove(main, tx, ids, deps, auto):
    ids = [str(i) for i in ids]
    main.pk_removals.append(' '.join(ids) + ' deps=%s autoremove=%s' % (bool(deps), bool(auto)))
    if main.pk_refuse:
        tx.EmitSignal(TX_IFACE, 'ErrorCode', 'us', [ERROR_NOT_AUTHORIZED, 'Not authorised'])
        tx.EmitSignal(TX_IFACE, 'Finished', 'uu', [EXIT_FAILED, dbus.UInt32(3)])
        return
    for f, package in list(main.pk_files.items()):
        if package in ids and os.path.exists(f):
            os.remove(f)
    tx.EmitSignal(TX_IFACE, 'Finished', 'uu', [EXIT_SUCCESS, dbus.UInt32(3)])
