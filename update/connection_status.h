#pragma once
// The status numbers that the connection and remote-file classes report through
// their StatusChanged signal, with the text that goes with each, and the failure
// texts the two classes share.

#include <QString>

struct ConnectionStatus {
    enum : int {
        Connected = 0,
        ConnectionFailed = 1,
        OperationStarted = 2,
        OperationFailed = 3,
        OperationSucceeded = 4,
        Disconnected = 5,
        QuerySent = 6,
        QueryCompleted = 7,
        QueryFailed = 8,
    };

    // The text of a status number; an empty text for a number outside 0 to 8.
    static QString text(int status);
};

namespace status_text {

inline const QString kNotConnected = QStringLiteral("Not connected");
inline const QString kNotAnFtpSession = QStringLiteral("Not an FTP session.");
inline const QString kUnableToOpenUrl = QStringLiteral("Unable to open the specified URL.");
inline const QString kReadError = QStringLiteral("Error while reading the remote file.");
inline const QString kLocalFileError = QStringLiteral("Error while opening/closing local file.");

}  // namespace status_text
