// Runtime classes (creation by name, IsKindOf, downcasts) and MFC-style
// exceptions with the TRY/CATCH macros.
#include "afxcoll.h"
#include "afxobject.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

// CObject <- CObjTestShape <- CObjTestRect <- CObjTestSquare, plus a sibling.
class CObjTestShape : public CObject {
    // DECLARE_DYNAMIC gives type information without a factory, so this class can be found by name
    // but not created.
    DECLARE_DYNAMIC(CObjTestShape)
};

class CObjTestRect : public CObjTestShape {
    DECLARE_DYNCREATE(CObjTestRect)
public:
    // Read back after creation by name, to show that the constructor really ran.
    int m_nCorners = 4;
};

class CObjTestSquare : public CObjTestRect {
    DECLARE_SERIAL(CObjTestSquare)
public:
    // Counts constructor runs and is never lowered, so a test has to compare it with a value taken
    // beforehand.
    static int s_nConstructed;
    CObjTestSquare() { ++s_nConstructed; }
};
int CObjTestSquare::s_nConstructed = 0;

class CObjTestCircle : public CObjTestShape {
    DECLARE_DYNCREATE(CObjTestCircle)
};

// Construction fails with an MFC exception.
class CObjTestBroken : public CObject {
    DECLARE_DYNCREATE(CObjTestBroken)
public:
    // Makes the factory fail midway, so that CreateObject has an exception to turn into null.
    CObjTestBroken() { AfxThrowNotSupportedException(); }
};

} // namespace

// These definitions must stay above g_pEarlyRect. Statics of one translation unit are initialised
// in order of definition, so moving the lookup up would run it before the class is registered.
IMPLEMENT_DYNAMIC(CObjTestShape, CObject)
IMPLEMENT_DYNCREATE(CObjTestRect, CObjTestShape)
IMPLEMENT_SERIAL(CObjTestSquare, CObjTestRect, 1)
IMPLEMENT_DYNCREATE(CObjTestCircle, CObjTestShape)
IMPLEMENT_DYNCREATE(CObjTestBroken, CObject)

// Looked up by static initialisers, as factories built at start-up do: the
// classes above registered before this runs, the library's whatever the order.
static CRuntimeClass* const g_pEarlyRect = CRuntimeClass::FromName("CObjTestRect");
static CRuntimeClass* const g_pEarlyException = CRuntimeClass::FromName("CInvalidArgException");

namespace {

template <class T>
class CObjTestHolder : public CObject {
    DECLARE_DYNAMIC(CObjTestHolder)
public:
    T m_value{};
};

} // namespace

IMPLEMENT_DYNAMIC_T(CObjTestHolder, T, CObject)

TEST(RuntimeClass, CreatesRegisteredClassByName)
{
    CRuntimeClass* pClass = CRuntimeClass::FromName("CObjTestSquare");
    ASSERT_EQ(pClass, RUNTIME_CLASS(CObjTestSquare));
    EXPECT_EQ(CRuntimeClass::FromName(L"CObjTestSquare"), pClass);
    EXPECT_STREQ(pClass->m_lpszClassName, "CObjTestSquare");
    EXPECT_EQ(pClass->m_nObjectSize, (int)sizeof(CObjTestSquare));
    EXPECT_EQ(pClass->m_wSchema, 1u);
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CObjTestRect));

    // Other tests build squares too, and their order isn't fixed, so the check is on the
    // difference.
    const int before = CObjTestSquare::s_nConstructed;
    CObject* pObject = pClass->CreateObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(CObjTestSquare::s_nConstructed, before + 1);
    EXPECT_EQ(pObject->GetRuntimeClass(), RUNTIME_CLASS(CObjTestSquare));
    EXPECT_EQ(STATIC_DOWNCAST(CObjTestRect, pObject)->m_nCorners, 4);
    // CreateObject hands ownership to the caller. Deleting through CObject* works because its
    // destructor is virtual.
    delete pObject;

    CObject* pByName = CRuntimeClass::CreateObject(L"CObjTestRect");
    ASSERT_NE(pByName, nullptr);
    EXPECT_EQ(pByName->GetRuntimeClass(), RUNTIME_CLASS(CObjTestRect));
    delete pByName;
}

TEST(RuntimeClass, RegisteredDuringStaticInitialisation)
{
    // The pointers were fetched before main; a lookup that came too early would have stored null.
    EXPECT_EQ(g_pEarlyRect, RUNTIME_CLASS(CObjTestRect));
    EXPECT_EQ(g_pEarlyException, RUNTIME_CLASS(CInvalidArgException));
}

TEST(RuntimeClass, UnknownOrNonCreatableNamesGiveNull)
{
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(L"CObjTestNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("cobjtestsquare"), nullptr);  // case-sensitive
    // One letter short here and one letter long on the next line: the whole name must match, not a
    // prefix of it.
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestSquar"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(L"CObjTestSquareX"), nullptr);
    // The cast selects the narrow overload; a bare nullptr would fit both.
    EXPECT_EQ(CRuntimeClass::FromName((LPCSTR)nullptr), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CObjTestNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject(L"CObjTestNoSuchClass"), nullptr);

    // Registered but only DECLARE_DYNAMIC: found, not creatable.
    CRuntimeClass* pShape = CRuntimeClass::FromName("CObjTestShape");
    ASSERT_EQ(pShape, RUNTIME_CLASS(CObjTestShape));
    // The null factory pointer is what tells a class that can't be created, and CreateObject must
    // test it before calling through it.
    EXPECT_EQ(pShape->m_pfnCreateObject, nullptr);
    EXPECT_EQ(pShape->CreateObject(), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CObjTestShape"), nullptr);
}

TEST(RuntimeClass, ConstructorThrowingGivesNull)
{
    // The constructor's exception must not leave CreateObject; callers see null, just as for an
    // unknown name.
    EXPECT_EQ(CRuntimeClass::CreateObject("CObjTestBroken"), nullptr);
}

TEST(RuntimeClass, ObjectAndLibraryClassesAreRegistered)
{
    CRuntimeClass* pObjectClass = RUNTIME_CLASS(CObject);
    EXPECT_STREQ(pObjectClass->m_lpszClassName, "CObject");
    // A null base marks the root, and that is where a walk up the chain ends.
    EXPECT_EQ(pObjectClass->m_pBaseClass, nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), pObjectClass);

    EXPECT_EQ(CRuntimeClass::FromName("CMemoryException"), RUNTIME_CLASS(CMemoryException));
    EXPECT_TRUE(RUNTIME_CLASS(CInvalidArgException)->IsDerivedFrom(RUNTIME_CLASS(CException)));

    // Registered from another translation unit of the library.
    CObject* pArray = CRuntimeClass::CreateObject(L"CStringArray");
    ASSERT_NE(pArray, nullptr);
    // The checked cast returns the same object under another type, so deleting pArray below frees
    // pStrings as well.
    CStringArray* pStrings = DYNAMIC_DOWNCAST(CStringArray, pArray);
    ASSERT_NE(pStrings, nullptr);
    pStrings->Add(L"x");
    EXPECT_EQ(pStrings->GetSize(), 1);
    delete pArray;
}

TEST(RuntimeClass, IsKindOfFollowsTheChain)
{
    CObjTestSquare square;
    CObjTestRect rect;
    CObjTestCircle circle;

    // The answer is true for the object's own class and its bases, never downwards (a rect is no
    // square) or sideways (a circle is no rect). A null class gives false, not a crash.
    struct Case {
        const CObject* pObject;
        CRuntimeClass* pClass;
        bool expected;
    } cases[] = {
        {&square, RUNTIME_CLASS(CObjTestSquare), true},
        {&square, RUNTIME_CLASS(CObjTestRect), true},
        {&square, RUNTIME_CLASS(CObjTestShape), true},
        {&square, RUNTIME_CLASS(CObject), true},
        {&square, RUNTIME_CLASS(CObjTestCircle), false},
        {&rect, RUNTIME_CLASS(CObjTestSquare), false},
        {&rect, RUNTIME_CLASS(CObjTestShape), true},
        {&circle, RUNTIME_CLASS(CObjTestRect), false},
        {&circle, RUNTIME_CLASS(CObjTestShape), true},
        {&circle, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pObject->IsKindOf(c.pClass) != FALSE, c.expected)
            << c.pObject->GetRuntimeClass()->m_lpszClassName << " vs "
            << (c.pClass ? c.pClass->m_lpszClassName : "null");
    }
    // Only a DECLARE_SERIAL class (with a schema) can be serialized.
    EXPECT_TRUE(square.IsSerializable());
    EXPECT_FALSE(rect.IsSerializable());
    EXPECT_FALSE(circle.IsSerializable());
}

TEST(RuntimeClass, DynamicDowncastChecksTheClass)
{
    CObjTestSquare square;
    CObjTestCircle circle;
    CObject* pSquare = &square;
    CObject* pCircle = &circle;

    EXPECT_EQ(DYNAMIC_DOWNCAST(CObjTestSquare, pSquare), &square);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CObjTestRect, pSquare), &square);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CObjTestRect, pCircle), nullptr);
    // Null passes through the checked cast as null, so callers can test the result once for both
    // cases.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CObjTestSquare, (CObject*)nullptr), nullptr);
    EXPECT_EQ(STATIC_DOWNCAST(CObjTestShape, pCircle), &circle);
}

TEST(RuntimeClass, TemplateClassesHaveUnregisteredRuntimeClasses)
{
    CObjTestHolder<int> holder;
    // The name carries no template argument, so it can't tell one instantiation from another.
    EXPECT_STREQ(holder.GetRuntimeClass()->m_lpszClassName, "CObjTestHolder");
    EXPECT_TRUE(holder.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_EQ(CRuntimeClass::FromName("CObjTestHolder"), nullptr);
}

// ---- exceptions ------------------------------------------------------------------
namespace {

class CObjTestException : public CException {
    DECLARE_DYNAMIC(CObjTestException)
public:
    // Constructed minus destroyed. ExceptionTest uses it to prove that each thrown object is freed
    // exactly once.
    static int s_nLive;
    explicit CObjTestException(int code = 0, BOOL bAutoDelete = TRUE) : CException(bAutoDelete), m_code(code)
    {
        ++s_nLive;
    }
    ~CObjTestException() override { --s_nLive; }
    int m_code;
};
int CObjTestException::s_nLive = 0;

class CObjTestOtherException : public CException {
    DECLARE_DYNAMIC(CObjTestOtherException)
};

class ExceptionTest : public ::testing::Test {
protected:
    // Resetting here keeps a leak in one test from failing the next one. In TearDown a positive
    // count means a leak and a negative one a second delete.
    void SetUp() override { CObjTestException::s_nLive = 0; }
    void TearDown() override { EXPECT_EQ(CObjTestException::s_nLive, 0) << "exception leaked or freed twice"; }
};

} // namespace

IMPLEMENT_DYNAMIC(CObjTestException, CException)
IMPLEMENT_DYNAMIC(CObjTestOtherException, CException)

TEST_F(ExceptionTest, PlainCatchAndDelete)
{
    try {
        AfxThrowInvalidArgException();
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CInvalidArgException)));
        EXPECT_TRUE(e->m_bAutoDelete);
        // A plain C++ catch has no END_CATCH to clean up, so the handler must call Delete itself.
        e->Delete();
    }
    try {
        throw new CObjTestException(7);
    } catch (CObjTestException* e) {
        EXPECT_EQ(CObjTestException::s_nLive, 1);
        e->Delete();
    }
}

TEST_F(ExceptionTest, CatchFreesTheExceptionAtTheEndOfTheBlock)
{
    int caught = 0;
    TRY {
        THROW(new CObjTestException(1));
    }
    CATCH(CObjTestException, e) {
        caught = e->m_code;
        EXPECT_EQ(CObjTestException::s_nLive, 1);
    }
    // The exception is freed at this point, not at the closing brace above. Copy what you need out
    // of e inside the block, as caught does with the code.
    END_CATCH
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(CObjTestException::s_nLive, 0);
}

TEST_F(ExceptionTest, DeleteInsideCatchIsNotRepeated)
{
    TRY {
        THROW(new CObjTestException(2));
    }
    CATCH(CObjTestException, e) {
        // END_CATCH must notice that the exception is already gone. A second free would take
        // s_nLive to -1, which TearDown reports.
        e->Delete();
    }
    END_CATCH

    TRY {
        THROW(new CObjTestException(3));
    }
    CATCH_ALL(e) {
        // The same must hold for a direct delete that bypasses Delete.
        delete e;
    }
    END_CATCH_ALL
}

TEST_F(ExceptionTest, AndCatchPicksTheMatchingClause)
{
    const char* clause = nullptr;
    // Clauses are tried from top to bottom. The first names an unrelated class, the second
    // matches, and the catch-all after it is not reached.
    TRY {
        throw new CObjTestOtherException;
    }
    CATCH(CObjTestException, e) {
        clause = "test";
    }
    AND_CATCH(CObjTestOtherException, e) {
        clause = "other";
    }
    AND_CATCH_ALL(e) {
        clause = "all";
    }
    END_CATCH_ALL
    EXPECT_STREQ(clause, "other");

    clause = nullptr;
    TRY {
        AfxThrowMemoryException();
    }
    CATCH(CObjTestException, e) {
        clause = "test";
    }
    // No specific clause fits a memory exception, so it lands here, and IsKindOf shows that its
    // real class was kept.
    AND_CATCH_ALL(e) {
        clause = e->IsKindOf(RUNTIME_CLASS(CMemoryException)) ? "memory" : "?";
    }
    END_CATCH_ALL
    EXPECT_STREQ(clause, "memory");
}

TEST_F(ExceptionTest, ThrowLastPassesTheSameLiveException)
{
    CObjTestException* pOuter = nullptr;
    TRY {
        TRY {
            THROW(new CObjTestException(4));
        }
        CATCH(CObjTestException, e) {
            // The inner block must give up ownership when it passes the exception on. Were it to
            // free the object while leaving, the outer clause would read a dead one; it checks for
            // code 4 and a live count of 1.
            THROW_LAST();
        }
        END_CATCH
    }
    CATCH(CObjTestException, e) {
        EXPECT_EQ(e->m_code, 4);
        EXPECT_EQ(CObjTestException::s_nLive, 1);
        // Kept just for the null check at the end. END_CATCH frees the object, so pOuter must not
        // be dereferenced after it.
        pOuter = e;
    }
    END_CATCH
    EXPECT_NE(pOuter, nullptr);
}

TEST_F(ExceptionTest, RethrowingTheCaughtPointerKeepsItAlive)
{
    try {
        TRY {
            THROW(new CObjTestException(5));
        }
        CATCH(CObjTestException, e) {
            // Throwing e again by name must count as passing it on, like THROW_LAST, and not as a
            // new exception that lets the block free the old one.
            THROW(e);
        }
        END_CATCH
    } catch (CObjTestException* e) {
        EXPECT_EQ(e->m_code, 5);
        EXPECT_EQ(CObjTestException::s_nLive, 1);
        e->Delete();
    }
}

TEST_F(ExceptionTest, UnmatchedExceptionLeavesTheTryBlockUntouched)
{
    try {
        TRY {
            throw new CObjTestException(6);
        }
        // With no matching clause the exception goes on to the enclosing catch, still alive and
        // still to be deleted there.
        CATCH(CObjTestOtherException, e) {
            ADD_FAILURE() << "wrong clause";
        }
        END_CATCH
    } catch (CObjTestException* e) {
        EXPECT_EQ(CObjTestException::s_nLive, 1);
        e->Delete();
    }
}

TEST_F(ExceptionTest, EndTrySwallowsAndFrees)
{
    bool after = false;
    TRY {
        throw new CObjTestException(8);
    }
    // With no clause at all, END_TRY catches the exception and frees it, and execution carries on
    // with the next line.
    END_TRY
    after = true;
    EXPECT_TRUE(after);
}

TEST_F(ExceptionTest, NonAutoDeleteExceptionSurvivesDelete)
{
    // FALSE turns off automatic deletion, so neither e->Delete() nor END_CATCH frees the object.
    // Its owner has to, and the delete at the end brings the count back to 0 for TearDown.
    CObjTestException* pStatic = new CObjTestException(9, FALSE);
    TRY {
        THROW(pStatic);
    }
    CATCH(CObjTestException, e) {
        e->Delete();
    }
    END_CATCH
    EXPECT_EQ(CObjTestException::s_nLive, 1);
    EXPECT_EQ(pStatic->m_code, 9);
    delete pStatic;
}

TEST(Exception, ErrorMessagesAreTerminatedAndTruncated)
{
    struct Case {
        void (*pfnThrow)();
        const wchar_t* text;
    } cases[] = {
        {AfxThrowMemoryException, L"Out of memory."},
        {AfxThrowInvalidArgException, L"Encountered an improper argument."},
        {AfxThrowNotSupportedException, L"An unsupported operation was attempted."},
    };
    for (const Case& c : cases) {
        try {
            c.pfnThrow();
        } catch (CException* e) {
            TCHAR full[128];
            // Starts at 99 so that the 0 expected below must have been written by the call.
            UINT help = 99;
            EXPECT_TRUE(e->GetErrorMessage(full, 128, &help));
            EXPECT_STREQ(full, c.text);
            EXPECT_EQ(help, 0u);

            TCHAR small[5];
            // Five units hold four characters and the NUL, so "Out of memory." is cut to "Out ".
            // The '#' filling keeps leftover zeros from passing for a terminator.
            std::wmemset(small, L'#', 5);
            EXPECT_TRUE(e->GetErrorMessage(small, 5));
            EXPECT_EQ(std::wstring(small), std::wstring(c.text, 4));
            e->Delete();
        }
    }

    try {
        AfxThrowUserException();
    } catch (CException* e) {
        TCHAR buf[8] = L"junk";
        // An exception without a message returns FALSE but still empties the buffer, so a caller
        // that ignores the result doesn't show "junk".
        EXPECT_FALSE(e->GetErrorMessage(buf, 8));
        EXPECT_EQ(buf[0], 0);
        e->Delete();
    }
}

TEST(Exception, ReportErrorGoesThroughTheInstalledHandler)
{
    // The handler is a plain function pointer, so the lambda can't capture anything; static locals
    // are reachable without a capture.
    static CException* s_pReported;
    static UINT s_nType;
    AFX_REPORT_ERROR_HANDLER old = AfxSetReportErrorHandler([](CException* e, UINT nType, UINT) {
        s_pReported = e;
        s_nType = nType;
        return 1;
    });
    // The object lives on the stack, so it is built with FALSE to keep Delete from freeing it.
    CInvalidArgException e(FALSE);
    EXPECT_EQ(e.ReportError(0x30), 1);
    EXPECT_EQ(s_pReported, &e);
    EXPECT_EQ(s_nType, 0x30u);
    // The handler is shared by the whole process; putting the old one back keeps later reports
    // from ending up in this test's lambda.
    AfxSetReportErrorHandler(old);
}
