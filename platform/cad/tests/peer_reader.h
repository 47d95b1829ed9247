#pragma once
// For tests: an independent DXF reader (Debian's python3-ezdxf) run over a file.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <string>

#include <gtest/gtest.h>

namespace cad_testing {

struct PeerReading {
    QJsonObject result;  // what the reader found (see tests/data/ezdxf_peer_check.py)
    std::string skip;    // why there is no reading: no Python with ezdxf here
};

// Reads the file strictly with ezdxf and audits it. Debian's own Python comes first:
// that is where the python3-ezdxf package installs ezdxf.
inline PeerReading readWithEzdxf(const QString& path)
{
    const QString script = QStringLiteral(ZARMETI_CAD_TEST_DATA "/ezdxf_peer_check.py");
    PeerReading reading;
    reading.skip = "neither /usr/bin/python3 nor python3 on the PATH can import ezdxf "
                   "(scripts/install-deps.sh installs python3-ezdxf)";
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess process;
        process.start(python, {script, path});
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            continue;
        if (process.exitCode() == 2)
            continue;  // this Python has no ezdxf
        reading.skip.clear();
        const QByteArray output = process.readAllStandardOutput();
        reading.result = QJsonDocument::fromJson(output).object();
        if (reading.result.isEmpty())
            reading.result.insert(QStringLiteral("refused"),
                                  QString::fromUtf8(output + process.readAllStandardError()));
        return reading;
    }
    return reading;
}

// Whether the reader took the file and its auditor found nothing to fix, with what it
// found when not.
inline ::testing::AssertionResult readCleanly(const QJsonObject& result)
{
    if (!result.contains(QStringLiteral("refused")) && result.value(QStringLiteral("errors")).toArray().isEmpty() &&
        result.value(QStringLiteral("fixes")).toArray().isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << QJsonDocument(result).toJson().toStdString();
}

}  // namespace cad_testing
