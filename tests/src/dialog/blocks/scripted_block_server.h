// A quote server for the user-block requests that answers when the test says so, with the
// verdict the test gives: for tables of the two-step protocol (agree, refuse, a late answer).
#pragma once

#include "centerhub/BlockConfig.h"
#include "platform_test.h"

#include <functional>
#include <utility>
#include <vector>

class ScriptedBlockServer : public CUserBlockSvrLink {
public:
    struct T_Asked {
        T_Request request;
        std::function<void(bool)> answer;
    };
    std::vector<T_Asked> asked;
    size_t answered = 0;
    int resyncs = 0;

    void Submit(const T_Request& Req, std::function<void(bool)> fnAnswer) override
    {
        asked.push_back({Req, std::move(fnAnswer)});
    }
    void Resync() override { ++resyncs; }
    void HoldAnswers(bool) override {}
    int ReleaseAnswers() override { return 0; }

    void Reset()
    {
        asked.clear();
        answered = 0;
        resyncs = 0;
    }
    // Answers the oldest request still open and lets the answer arrive; false when none is open.
    bool AnswerNext(bool bAgree)
    {
        if (answered >= asked.size())
            return false;
        auto fn = std::move(asked[answered++].answer);
        fn(bAgree);
        platform::test::Pump();
        return true;
    }
    // Answers every request, also those sent after an answer, with the same verdict.
    void AnswerAll(bool bAgree)
    {
        while (AnswerNext(bAgree)) {
        }
    }
    std::vector<CString> AskedBlocks() const
    {
        std::vector<CString> names;
        for (const T_Asked& a : asked)
            names.push_back(a.request.m_StrName);
        return names;
    }
};

// Puts the scripted server in the block configuration's place for a scope.
class ScopedScriptedServer {
public:
    ScopedScriptedServer() : m_pSaved(CBlockConfig::Instance()->GetUserBlockSvrLink())
    {
        CBlockConfig::Instance()->SetUserBlockSvrLink(&server);
    }
    ~ScopedScriptedServer()
    {
        CBlockConfig::Instance()->SetSyncTimeOut(15000);
        CBlockConfig::Instance()->SetUserBlockSvrLink(m_pSaved);
    }
    ScopedScriptedServer(const ScopedScriptedServer&) = delete;
    ScopedScriptedServer& operator=(const ScopedScriptedServer&) = delete;
    ScriptedBlockServer server;

private:
    CUserBlockSvrLink* m_pSaved;
};
