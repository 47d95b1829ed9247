#pragma once
// A fresh open workbook for each test of the spreadsheet command set, with its
// sheets named as the test wants, and a fresh command set with the connection taken.

#include "core/messages.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "platform/spreadsheet/workbook.h"
#include "platform/spreadsheet/recovery.h"
#include "platform/spreadsheet/workbook_app.h"
#include "platform/spreadsheet/workbook_window.h"
#include "testing/scripted_messages.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

using Answers = std::vector<messages::AssistantResult>;

class ExcelTest : public ::testing::Test {
protected:
    // On a workbook application of its own.
    ExcelTest() : ownApp_(std::make_unique<workbook_app::Application>(ownRecovery_)), app_(*ownApp_) {}
    // On an application made before the fixture and outliving it (a workbench's).
    explicit ExcelTest(workbook_app::Application& application) : app_(application) {}

    void SetUp() override
    {
        app().recovery().setFolder(recoveryDir.path());
        useSheets({"Φύλλο1"});
        ASSERT_TRUE(excel.EXCEL_Connect());
    }

    workbook_app::Application& app() { return app_; }
    workbook::Workbook& book() { return *app().workbook(); }
    workbook::Sheet& active() { return book().activeSheet(); }

    void useSheets(std::initializer_list<const char*> names)
    {
        std::vector<QString> list;
        for (const char* name : names)
            list.push_back(QString::fromUtf8(name));
        app().adopt(std::make_unique<workbook::Workbook>(list));
    }
    std::string text(int row, int col) { return active().text(row, col).toStdString(); }

    QTemporaryDir recoveryDir;

private:
    recovery::Service ownRecovery_;
    std::unique_ptr<workbook_app::Application> ownApp_;
    workbook_app::Application& app_;

protected:
    // The settings the test's command sets read, fresh for every test.
    ProgramSettingsRecord settings;
    // Where the command set reports; a test scripts it with ScopedAssistant.
    messages::MessageSink sink;
    ΕντολέςEXCEL::CommandSet excel{app(), settings, sink};
};
