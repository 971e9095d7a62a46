#pragma once

#include <QString>

// The values that open a connection: the five entries every connection of the
// program receives, in the order the start-up sets them.
struct ConnectionSettings {
    QString server;
    QString database;
    QString user;
    QString port;
    QString password;
};
