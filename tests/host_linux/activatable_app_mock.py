'''An app that is started through D-Bus activation, for python-dbusmock: it
owns org.example.Activatable and takes org.freedesktop.Application's calls
(which the mock records).
'''

BUS_NAME = 'org.example.Activatable'
MAIN_OBJ = '/org/example/Activatable'
MAIN_IFACE = 'org.freedesktop.Application'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.AddMethod(MAIN_IFACE, 'Activate', 'a{sv}', '', '')
    mock.AddMethod(MAIN_IFACE, 'Open', 'asa{sv}', '', '')
    mock.AddMethod(MAIN_IFACE, 'ActivateAction', 'sava{sv}', '', '')
