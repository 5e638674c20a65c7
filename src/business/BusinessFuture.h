// Futures of the business HTTP tasks: what a task hands back to the UI thread. A worker
// posts the registered message WM_BUSINESS_FUTURE (lParam: the future's address, wParam 0)
// to the main window and waits until the UI thread has run the future's handlers through
// DispatchPostedFuture; a future whose center closes first is withdrawn, and its message
// then finds nothing to run.
#pragma once

#include "wintypes.h"

#include <atomic>
#include <exception>
#include <memory>
#include <string>

namespace zvq_bussiness {

// A failed exchange. Code: the request's tag; the HTTP status (0 when no reply came) and
// the transport's reason say what failed.
class httpError : public std::exception {
public:
    explicit httpError(int iCode = 0, long lHttpStatus = 0, std::string strReason = std::string())
        : code(iCode), m_lHttpStatus(lHttpStatus), m_strReason(std::move(strReason))
    {
    }
    const char* what() const noexcept override { return "http error"; }
    long GetHttpStatus() const { return m_lHttpStatus; }
    const std::string& GetReason() const { return m_strReason; }

    int code;

private:
    long m_lHttpStatus;
    std::string m_strReason;
};

template <typename Tag>
class Future {
public:
    explicit Future(Tag tag = Tag()) : m_Tag(tag) {}
    virtual ~Future() = default;
    // Runs on the UI thread inside WM_BUSINESS_FUTURE.
    virtual void Dispatch() {}
    // Records the failure. A plain future cannot report it and raises it as well.
    virtual void Fail(long lHttpStatus = 0, const std::string& strReason = std::string())
    {
        m_pError = std::make_shared<httpError>(int(m_Tag), lHttpStatus, strReason);
        throw httpError(int(m_Tag), lHttpStatus, strReason);
    }

    const std::shared_ptr<httpError>& GetError() const { return m_pError; }
    Tag GetTag() const { return m_Tag; }

protected:
    std::shared_ptr<httpError> m_pError;
    Tag m_Tag;
};

template <typename Tag>
class HttpFuture : public Future<Tag> {
public:
    explicit HttpFuture(Tag tag = Tag()) : Future<Tag>(tag) {}
    void Dispatch() override {}

    std::string m_strRequestBody;
    std::string m_strReply;
};

// Builds the owner's Entity from the reply (an Entity has a constructor from the reply
// text and an int member m_iTag, which receives the tag) and calls the success handler,
// or calls the failure handler with the error. The handlers' pointers are valid only
// during the call.
template <class Owner, class Entity, class Result>
class HttpEntityFuture : public HttpFuture<int> {
public:
    typedef Result (Owner::*SuccessHandler)(Entity*);
    typedef Result (Owner::*FailureHandler)(httpError*);

    HttpEntityFuture(Owner* pOwner, SuccessHandler pSuccess, FailureHandler pFailure, int iTag)
        : HttpFuture<int>(iTag), m_pOwner(pOwner), m_pSuccess(pSuccess), m_pFailure(pFailure)
    {
    }

    void Dispatch() override
    {
        if (!m_pOwner)
            return;
        if (!m_pError) {
            try {
                m_pEntity = std::make_shared<Entity>(m_strReply);
            } catch (...) {
                // A reply the entity cannot take is a failed request, not a lost one.
                m_pError = std::make_shared<httpError>(m_Tag, 0, "reply not accepted");
            }
        }
        if (m_pError) {
            if (m_pFailure)
                (void)(m_pOwner->*m_pFailure)(m_pError.get());
            return;
        }
        m_pEntity->m_iTag = m_Tag;
        if (m_pSuccess)
            (void)(m_pOwner->*m_pSuccess)(m_pEntity.get());
    }

    void Fail(long lHttpStatus = 0, const std::string& strReason = std::string()) override
    {
        m_pError = std::make_shared<httpError>(m_Tag, lHttpStatus, strReason);
    }

    const std::shared_ptr<Entity>& GetEntity() const { return m_pEntity; }

private:
    std::shared_ptr<Entity> m_pEntity;
    Owner* m_pOwner;
    SuccessHandler m_pSuccess;
    FailureHandler m_pFailure;
};

// The completion message's number: registered on the first call (static initialisation)
// under "WM_Business_Future:" and the tick count of that moment.
UINT GetBusinessFutureMessage();
extern const UINT WM_BUSINESS_FUTURE;

// The UI thread's side of WM_BUSINESS_FUTURE: runs Dispatch of the future in lParam when a
// worker is waiting for it, and tells the worker when the handlers have returned. False
// (nothing run) for an address no worker handed over, or one already withdrawn.
bool DispatchPostedFuture(LPARAM lParam);

namespace detail {
// The worker's side: posts the future to hTarget and waits until it was dispatched (true),
// or withdraws it when bStop becomes set or the window goes away first (false).
bool HandOverFuture(Future<int>* pFuture, HWND hTarget, const std::atomic<bool>& bStop);
}  // namespace detail

}  // namespace zvq_bussiness
