/*
 * Tests component lifetime, the class registry, collections and scopes. Helper components log to
 * the shared `destroyed` vector from BeforeDestruction (the first phase of freeing) and from their
 * destructors, so a test can compare the order of both phases across owners and owned parts. Tests
 * that install a teardown exception handler restore the previous one at their end. Death tests
 * check that freeing a component outside the allowed paths stops the program with a message naming
 * it.
 */
#include "framework/classes/Component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/classes/ClassesRegistration.h"
#include "framework/classes/RegisteredClasses.h"
#include "framework/classes/ComponentScope.h"
#include "framework/classes/PropertyAccess.h"
#include "framework/rtl/Format.h"
#include "framework/rtl/StringUtils.h"
#include "testing/StreamingTestClasses.h"

namespace {

// Shared log of freeing steps. Each test clears it before the frees it checks, since earlier tests
// leave their entries here.
std::vector<String> destroyed;

// Logs its name when freeing starts and "~name" when its destructor runs.
class TLoggedComponent : public TComponent {
    FV_CLASS(TLoggedComponent, TComponent)
public:
    explicit TLoggedComponent(TComponent* owner) : TComponent(owner) {}
    // Name() is still readable here because the base part has not yet been destroyed, so the log
    // shows which component ended.
    ~TLoggedComponent() override { destroyed.push_back(L"~" + Name()); }

protected:
    // Logs before the inherited step, so its name comes before the entries of any component it
    // owns; B owning B1 yields "B", "B1", "~B1", "~B".
    void BeforeDestruction() override {
        destroyed.push_back(Name());
        TComponent::BeforeDestruction();
    }
};

// A derived part that the first phase of freeing must still find, and a component of its own.
class TTwoPhase : public TComponent {
    FV_CLASS(TTwoPhase, TComponent)
public:
    // Owning one part lets the first phase show the count dropping from 1 to 0 across the
    // inherited call.
    explicit TTwoPhase(TComponent* owner) : TComponent(owner) { (new TLoggedComponent(this))->SetName(L"Part"); }
    // Uses the member label_ rather than a component name, because this class never sets one.
    ~TTwoPhase() override { destroyed.push_back(L"~" + label_); }

protected:
    void BeforeDestruction() override {
        // Runs before the inherited step. The expected "whole owns 1, destroying" shows
        // csDestroying is already set and Part is not yet freed. Reading label_, a member of this
        // derived class, shows the first phase ran while the whole object still existed.
        destroyed.push_back(Format(L"%s owns %d%s", {label_, ComponentCount(),
                                                      String(ComponentState().Contains(csDestroying) ? L", destroying" : L"")}));
        TComponent::BeforeDestruction();
        // The expected "then owns 0" shows the inherited step freed Part.
        destroyed.push_back(Format(L"then owns %d", {ComponentCount()}));
    }

private:
    String label_ = L"whole";
};

// Raises in its constructor after it has made a component of its own.
class TRaising : public TComponent {
    FV_CLASS(TRaising, TComponent)
public:
    explicit TRaising(TComponent* owner) : TComponent(owner) {
        (new TLoggedComponent(this))->SetName(L"Made");
        // Raises after Made is owned. The test expects Made to be freed and the owner to end with
        // no components, with no log entry for TRaising itself.
        throw EInvalidOperation(L"cannot be made");
    }
};

// Holds a reference to a component it does not own and forgets it when told of the removal.
class THolder : public TComponent {
    FV_CLASS(THolder, TComponent)
public:
    explicit THolder(TComponent* owner) : TComponent(owner) {}
    // Registers for a free notification so that Notification gets opRemove when target is freed.
    void Hold(TComponent* target) {
        held = target;
        target->FreeNotification(this);
    }
    TComponent* held = nullptr;
    std::vector<std::pair<TComponent*, TOperation>> heard;

protected:
    // Calls the inherited handler first, records every notice, and forgets only its own held
    // target on removal.
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        heard.emplace_back(component, operation);
        if (operation == opRemove && component == held) held = nullptr;
    }
};

// A, B and C are owned by owner in creation order, and B1 is owned by B.
TEST(Component, OwnerFreesItsComponentsLastFirst) {
    destroyed.clear();
    {
        TLocal<TComponent> owner(nullptr);
        for (const wchar_t* name : {L"A", L"B", L"C"}) (new TLoggedComponent(&owner))->SetName(name);
        auto* nested = new TLoggedComponent(owner.FindComponent(L"B"));
        nested->SetName(L"B1");
        ASSERT_EQ(owner.ComponentCount(), 3);
        EXPECT_EQ(owner.Components(2)->Name(), L"C");
        // Lookup ignores case: "b" finds B, which is at index 1.
        EXPECT_EQ(owner.FindComponent(L"b"), owner.Components(1));
        EXPECT_EQ(owner.FindComponent(L"B1"), nullptr);  // owned one level down
    }
    // Owned components are freed last first. Each one runs its first phase, then its own parts,
    // then its destructor.
    EXPECT_EQ(destroyed, (std::vector<String>{L"C", L"~C", L"B", L"B1", L"~B1", L"~B", L"A", L"~A"}));
}

// Each of the five free paths must give the same trace, so none of them can skip the first phase
// or run it after the derived part has gone.
TEST(Component, EveryFreePathRunsBeforeDestructionOnTheWholeObject) {
    struct TCase {
        const char* path;
        std::function<void()> free;
    } cases[] = {
        {"delete", [] { delete new TTwoPhase(nullptr); }},
        {"delete through the base", [] { delete static_cast<TComponent*>(new TTwoPhase(nullptr)); }},
        {"unique_ptr", [] { std::make_unique<TTwoPhase>(nullptr).reset(); }},
        {"owner", [] {
             // The TLocal owner ends at the end of the lambda and frees the TTwoPhase it owns.
             TLocal<TComponent> owner(nullptr);
             new TTwoPhase(&owner);
         }},
        {"TLocal", [] { TLocal<TTwoPhase> local(nullptr); }},
    };
    // The log is cleared per case so each path's trace is compared on its own.
    for (const TCase& c : cases) {
        destroyed.clear();
        c.free();
        EXPECT_EQ(destroyed, (std::vector<String>{L"whole owns 1, destroying", L"Part", L"~Part", L"then owns 0",
                                                  L"~whole"}))
            << c.path;
    }
}

TEST(Component, AConstructorThatRaisesFreesWhatItMadeAndLeavesItsOwner) {
    TLocal<TComponent> owner(nullptr);
    destroyed.clear();
    // new raises, so the test never sees the half-built object. The checks below show that what it
    // made was freed and that it no longer sits in owner's list.
    EXPECT_THROW(new TRaising(&owner), EInvalidOperation);
    EXPECT_EQ(destroyed, (std::vector<String>{L"Made", L"~Made"}));
    EXPECT_EQ(owner.ComponentCount(), 0);
}

// A plain local TComponent reaches its destructor without the first phase, which must abort with a
// message naming it.
TEST(ComponentDeathTest, AComponentThatSkipsTheFreePathStopsTheProgramNamingIt) {
    EXPECT_DEATH(
        {
            TComponent plain(nullptr);
            plain.SetName(L"Plain");
        },
        "Component 'Plain' ended without BeforeDestruction");
}

// Its first phase raises before the inherited steps run, as an OnDestroy handler that fails would.
class TFailingTeardown : public TComponent {
    FV_CLASS(TFailingTeardown, TComponent)
public:
    explicit TFailingTeardown(TComponent* owner) : TComponent(owner) { (new TLoggedComponent(this))->SetName(L"Part"); }
    ~TFailingTeardown() override { destroyed.push_back(L"~failing"); }

protected:
    // Raises before the inherited first phase. The test expects Part still freed, the holder told,
    // and the owner left anyway.
    void BeforeDestruction() override { throw EInvalidOperation(L"the handler failed"); }
};

// Messages collected by NoteTeardownError, cleared per case.
std::vector<String> teardownErrors;

// Called while an exception is being handled. The bare throw rethrows it so its type can be
// checked: Exception subclasses give their message, anything else gives "?". Every exception is
// caught here, as noexcept requires.
void NoteTeardownError(TObject*) noexcept {
    try {
        throw;
    } catch (const Exception& e) {
        teardownErrors.push_back(e.Message());
    } catch (...) {
        teardownErrors.push_back(L"?");
    }
}

// Three paths: a direct delete of an owned component, freeing through an intermediate owner, and
// the end of a TLocal. Each expects exactly one reported error.
TEST(Component, AnExceptionWhileFreeingIsReportedAndTheLinksStillGo) {
    struct TCase {
        const char* path;
        std::function<void(TComponent& owner, THolder& holder)> free;
    } cases[] = {
        {"delete", [](TComponent& owner, THolder& holder) {
             auto* failing = new TFailingTeardown(&owner);
             holder.Hold(failing);
             delete failing;
         }},
        {"owner", [](TComponent& owner, THolder& holder) {
             auto* middle = new TComponent(&owner);
             // The failing component is owned by middle, so deleting middle frees it through the
             // owner path.
             holder.Hold(new TFailingTeardown(middle));
             delete middle;
         }},
        {"TLocal", [](TComponent&, THolder& holder) {
             TLocal<TFailingTeardown> failing(nullptr);
             holder.Hold(&failing);
         }},
    };
    // The handler is restored after the loop; EXPECT failures do not leave the test early, so the
    // restore still runs.
    const TTeardownExceptionHandler previous = SetTeardownExceptionHandler(&NoteTeardownError);
    for (const TCase& c : cases) {
        destroyed.clear();
        teardownErrors.clear();
        // A fresh owner and holder per case keep notices and counts from leaking between cases.
        TLocal<TComponent> owner(nullptr);
        TLocal<THolder> holder(nullptr);
        c.free(owner, holder);
        EXPECT_EQ(teardownErrors, std::vector<String>{L"the handler failed"}) << c.path;
        // Part and the destructor still run even though the override raised before the inherited
        // steps.
        EXPECT_EQ(destroyed, (std::vector<String>{L"Part", L"~Part", L"~failing"})) << c.path;
        EXPECT_EQ(holder.held, nullptr) << c.path;
        EXPECT_EQ(owner.ComponentCount(), 0) << c.path;
    }
    SetTeardownExceptionHandler(previous);
}

// A TLocal given a heap owner must not be freed by that owner. The owner reports it, drops the
// TLocal from its list, and frees its other components.
TEST(Component, AnOwnerDoesNotFreeATLocalButSaysSo) {
    struct TCase {
        const char* path;
        std::function<void(TComponent* owner)> free;
    } cases[] = {
        {"DestroyComponents", [](TComponent* owner) {
             try {
                 // DestroyComponents frees Other, then raises for Local. Only one message is
                 // expected, so the later delete owner reports nothing more.
                 owner->DestroyComponents();
                 ADD_FAILURE() << "no error";
             } catch (const EInvalidOperation& e) {
                 teardownErrors.push_back(e.Message());
             }
             delete owner;
         }},
        {"the owner's end", [](TComponent* owner) { delete owner; }},
    };
    const TTeardownExceptionHandler previous = SetTeardownExceptionHandler(&NoteTeardownError);
    for (const TCase& c : cases) {
        destroyed.clear();
        teardownErrors.clear();
        {
            auto* owner = new TComponent(nullptr);
            owner->SetName(L"Box");
            // Its scope ends at the inner closing brace, after the owner is gone, which is when
            // Local is freed.
            TLocal<TLoggedComponent> local(owner);
            local.SetName(L"Local");
            (new TLoggedComponent(owner))->SetName(L"Other");
            c.free(owner);
            // The owner's freeing unlinked the TLocal, so Local outlives Box with no owner.
            EXPECT_EQ(local.Owner(), nullptr) << c.path;
            EXPECT_EQ(destroyed, (std::vector<String>{L"Other", L"~Other"})) << c.path;
        }
        // Checked after the inner scope so that the trace includes Local's own end.
        EXPECT_EQ(teardownErrors, std::vector<String>{L"'Box' cannot free 'Local': a TLocal is freed only by the end "
                                                      L"of its scope"})
            << c.path;
        EXPECT_EQ(destroyed, (std::vector<String>{L"Other", L"~Other", L"Local", L"~Local"})) << c.path;
    }
    SetTeardownExceptionHandler(previous);
}

TEST(ComponentDeathTest, DeletingATLocalStopsTheProgramNamingIt) {
    EXPECT_DEATH(
        {
            TLocal<TComponent> local(nullptr);
            local.SetName(L"OnTheStack");
            TComponent* volatile onTheStack = &local;  // hidden from the compiler's own check
            delete onTheStack;
        },
        "Component 'OnTheStack' is a TLocal");
}

// target is owned by owner and held by holder. sibling shares the owner but never calls Hold.
TEST(Component, DestroyedComponentTellsHoldersAndLeavesItsOwner) {
    TLocal<TComponent> owner(nullptr);
    TLocal<THolder> holder(nullptr);
    auto* target = new TLoggedComponent(&owner);
    auto* sibling = new THolder(&owner);
    holder.Hold(target);
    // Only the address is compared afterwards; the object itself is gone.
    const auto targetAddress = reinterpret_cast<std::uintptr_t>(static_cast<TComponent*>(target));
    // Deleting an owned component notifies its free-notification holders and removes it from its
    // owner, so the count drops from 2 to 1.
    delete target;
    EXPECT_EQ(holder.held, nullptr);
    EXPECT_EQ(owner.ComponentCount(), 1);
    // The sibling hears of the removal through the owner without asking.
    ASSERT_FALSE(sibling->heard.empty());
    // Compared as integers because the pointer now refers to a freed object.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sibling->heard.back().first), targetAddress);
    EXPECT_EQ(sibling->heard.back().second, opRemove);
}

TEST(Component, HolderDestroyedFirstIsForgottenByTheTarget) {
    auto target = std::make_unique<TComponent>(nullptr);
    // The first holder lives in storage of the test's own: once it has ended, a new holder that
    // holds nothing takes its place, so a notice the target still sent to the old address would
    // arrive there and be seen.
    alignas(TLocal<THolder>) std::byte storage[sizeof(TLocal<THolder>)];
    auto* first = ::new (storage) TLocal<THolder>(nullptr);
    first->Hold(target.get());
    // Ending the first holder must take it off the target's notification list.
    first->~TLocal<THolder>();
    // Same address as the ended holder, so a stale registration would deliver the notice here.
    auto* tripwire = ::new (storage) TLocal<THolder>(nullptr);
    TLocal<THolder> later(nullptr);
    later.Hold(target.get());

    TComponent* const targetAddress = target.get();
    // Only the holder still living should hear of the target's end.
    target.reset();
    EXPECT_TRUE(tripwire->heard.empty()) << "the target told the holder that had ended";
    ASSERT_EQ(later.heard.size(), 1u);
    EXPECT_EQ(later.heard.front().first, targetAddress);
    EXPECT_EQ(later.heard.front().second, opRemove);
    EXPECT_EQ(later.held, nullptr);
    // Placement-new objects need an explicit destructor call.
    tripwire->~TLocal<THolder>();
}

TEST(Component, RemoveFreeNotificationStopsTheNotice) {
    TLocal<THolder> holder(nullptr);
    auto target = std::make_unique<TComponent>(nullptr);
    holder.Hold(target.get());
    // After removal the holder gets no notice, so held keeps the freed address.
    target->RemoveFreeNotification(&holder);
    // Clears anything heard so far, so only notices from the reset are checked.
    holder.heard.clear();
    target.reset();
    EXPECT_TRUE(holder.heard.empty());
    EXPECT_NE(holder.held, nullptr);
}

TEST(Component, InsertIsNotifiedToOwner) {
    TLocal<THolder> owner(nullptr);
    auto* child = new TComponent(&owner);
    // Constructing with an owner inserts the child and sends opInsert to the owner as its first
    // notice.
    EXPECT_EQ(owner.heard.front(), std::make_pair(child, opInsert));
    EXPECT_EQ(child->Owner(), &owner);
}

// Names must start with a letter or underscore and hold only ASCII letters, digits and
// underscores. They must be unique among siblings, ignoring case.
TEST(Component, NamesAreIdentifiersUniqueAmongSiblings) {
    TLocal<TComponent> owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName(L"Edit1");
    struct Case {
        const wchar_t* name;
        const wchar_t* message;
    } cases[] = {
        {L"edit1", L"A component named edit1 already exists"},
        {L"1Edit", L"'1Edit' is not a valid component name"},
        {L"Edit 2", L"'Edit 2' is not a valid component name"},
        {L"Edição", L"'Edição' is not a valid component name"},
    };
    for (const Case& c : cases) {
        try {
            b->SetName(c.name);
            ADD_FAILURE() << "accepted " << StringToUtf8(c.name);
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    b->SetName(L"_Edit2");
    // Renaming to its own name in another case does not clash with itself.
    a->SetName(L"EDIT1");  // its own name in other case
    EXPECT_EQ(a->Name(), L"EDIT1");
    TLocal<TComponent> unowned(nullptr);
    // An unowned component has no siblings, so the same name is accepted.
    unowned.SetName(L"Edit1");  // only siblings clash
}

TEST(Component, InsertingADuplicateNameFails) {
    TLocal<TComponent> owner(nullptr);
    (new TComponent(&owner))->SetName(L"X");
    TLocal<TComponent> stray(nullptr);
    stray.SetName(L"x");
    // Insertion checks names ignoring case, and a rejected component stays unowned.
    EXPECT_THROW(owner.InsertComponent(&stray), EComponentError);
    EXPECT_EQ(stray.Owner(), nullptr);
}

TEST(Component, StateAndTag) {
    TLocal<TComponent> owner(nullptr);
    auto* child = new TComponent(&owner);
    // Designing state set on the owner reaches its owned components.
    owner.SetDesigning(true);
    EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
    child->SetTag(7);
    // Tag is published, so it reads back as the string "7".
    EXPECT_EQ(GetPropValue(child, L"Tag"), L"7");
}

// GetClass ignores case and returns nullptr for an unknown name, while FindClass raises
// EClassNotFound.
TEST(ClassRegistry, ClassNamesTypesAndCreationByName) {
    TLocal<TTestForm> form(nullptr);
    EXPECT_EQ(form.ClassName(), L"TTestForm");
    EXPECT_EQ(form.ClassType(), TTestForm::StaticClass());
    EXPECT_TRUE(form.InheritsFrom(TComponent::StaticClass()));
    EXPECT_TRUE(form.InheritsFrom(TObjectClass()));
    EXPECT_FALSE(form.InheritsFrom(TTestControl::StaticClass()));
    EXPECT_EQ(GetClass(L"ttestcontrol"), TTestControl::StaticClass());
    EXPECT_EQ(GetClass(L"TNothing"), nullptr);
    try {
        FindClass(L"TNothing");
        ADD_FAILURE();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), L"Class TNothing not found");
    }
    // Factory builds the class with the given owner.
    TObject* created = FindClass(L"TTestControl")->Factory(&form);
    EXPECT_EQ(created->ClassName(), L"TTestControl");
    EXPECT_EQ(form.Components(0), created);  // owned: freed with the form
    // A class without a factory has a null Factory.
    EXPECT_EQ(TCollection::StaticClass()->Factory, nullptr);
}

namespace {

// Declared but in no registration list: not creatable by name until registered.
class TUnlisted : public TComponent {
    FV_CLASS(TUnlisted, TComponent)
public:
    using TComponent::TComponent;
};

}  // namespace

namespace other {

// Another class under a name that is already registered.
class TTestControl : public TComponent {
    // Shares its class name with a registered class, to test name clashes.
    FV_CLASS(TTestControl, TComponent)
public:
    using TComponent::TComponent;
};

}  // namespace other

// Registering the same class again changes nothing. Registering a different class under a taken
// name raises EFilerError and keeps the first.
TEST(ClassRegistry, OnlyRegisteredClassesAreFoundAndANameIsTakenOnce) {
    EXPECT_EQ(GetClass(L"TUnlisted"), nullptr);
    RegisterClasses<TUnlisted>();
    RegisterClasses<TUnlisted>();  // again: nothing changes
    EXPECT_EQ(GetClass(L"TUnlisted"), TUnlisted::StaticClass());

    try {
        RegisterClasses<other::TTestControl>();
        ADD_FAILURE() << "no error";
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.Message(), L"A class named TTestControl is already registered");
    }
    EXPECT_EQ(GetClass(L"TTestControl"), TTestControl::StaticClass()) << "the first one stays";
    EXPECT_NO_THROW(RegisterClassesClasses()) << "a layer's list runs again at each start-up";
}

// Repeated registrations give one entry per class, and the rejected class is absent.
TEST(ClassRegistry, TheListOfRegisteredClassesHoldsEachOnce) {
    RegisterClasses<TUnlisted>();
    const std::vector<TClass> classes = RegisteredClasses();
    EXPECT_EQ(std::count(classes.begin(), classes.end(), TUnlisted::StaticClass()), 1);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), TTestControl::StaticClass()), 1);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), other::TTestControl::StaticClass()), 0);
}

// Assigning from an unsupported class raises EConvertError with both class names. Assigning from
// nullptr raises too.
TEST(Persistent, AssignWithoutSupportRaises) {
    TTestFont font;
    TCollection columns(TTestColumn::StaticClass());
    try {
        columns.Assign(&font);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), L"Cannot assign a TTestFont to a TCollection");
    }
    EXPECT_THROW(font.Assign(nullptr), EConvertError);
}

// Items take the collection's item class. Their index follows deletions, and their path joins the
// control name, the property name and the index.
TEST(Collection, ItemsJoinAndLeaveAndNameTheirPath) {
    TLocal<TTestControl> control(nullptr);
    control.SetName(L"Grid");
    TCollection* columns = control.Columns();
    columns->Add();
    auto* second = columns->Add();
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(second->GetNamePath(), L"Grid.Columns[1]");
    EXPECT_EQ(second->ClassName(), L"TTestColumn");
    columns->Delete(0);
    EXPECT_EQ(second->Index(), 0);
    // Deleting an item directly removes it from its collection.
    delete second;
    EXPECT_EQ(columns->Count(), 0);
}

}  // namespace

namespace {

// Counts its living instances; value shows whether it is the one a scope used before.
struct TRunState {
    // Incremented and decremented by each instance, so a test can see how many exist.
    static inline int alive = 0;
    int value = 0;
    TRunState() { ++alive; }
    ~TRunState() { --alive; }
    // Copying is deleted so no extra instance can change the count.
    TRunState(const TRunState&) = delete;
    TRunState& operator=(const TRunState&) = delete;
};

}  // namespace

// ScopeObject gives one instance per type within the active scope. A value of 0 on each run shows
// the second scope got a new object, and alive going to 0 shows the scope's end freed it.
TEST(ComponentScope, EachScopeStartsWithFreshObjectsAndFreesThemAtItsEnd) {
    for (int run = 1; run <= 2; ++run) {
        TComponentScope scope;
        EXPECT_EQ(ScopeObject<TRunState>().value, 0) << "run " << run;
        ScopeObject<TRunState>().value = run;
        EXPECT_EQ(ScopeObject<TRunState>().value, run);
        EXPECT_EQ(TRunState::alive, 1);
    }
    EXPECT_EQ(TRunState::alive, 0);
}
