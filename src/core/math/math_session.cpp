// math_session.cpp: the unfinished math exercises in the preferences.
#include "core/math/math_session.h"

#include "services/services.h"

namespace tw {
namespace {

// Writes one saved exercise when it is worth keeping; the check mirrors what loading accepts.
void store_exercise(const std::string& operation, int number, const SavedExercise& ex) {
    if (MathSession::suppress_persist) return;
    Prefs* prefs = svc::prefs();
    if (!prefs) return;
    const int total = ex.total();
    // A finished exercise (done equal to total) is refused too, because decoding would reject it:
    // with 16 items only 0 to 15 can be stored.
    if (total == 0 || ex.done < 0 || ex.done >= total) return;
    // The key follows the order mode at the time of the call, so a mode change between loading and
    // storing leads to a different entry.
    prefs->set_string(MathSession::key(operation, number), encode_saved_exercise(ex));
    prefs->save();
}

}  // namespace

std::string MathSession::key(const std::string& operation, int number) {
    GameData* data = svc::data();
    return key(operation, number, data ? data->random_cases : 1);
}

std::string MathSession::key(const std::string& operation, int number, int mode) {
    // For example "MathSession_Fra_601_1". Entries already saved are found only while this format
    // stays the same.
    return std::string(PREFIX) + operation + "_" + std::to_string(number) + "_" + std::to_string(mode);
}

std::optional<SavedExercise> MathSession::load_session(const std::string& operation, int number) {
    GameData* data = svc::data();
    return load_keyed(operation, key(operation, number, data ? data->random_cases : 1));
}

std::optional<SavedExercise> MathSession::load_keyed(const std::string& operation, const std::string& k) {
    // Affects reading only; store and clear look at suppress_persist instead.
    if (ignore_prefs) return std::nullopt;
    Prefs* prefs = svc::prefs();
    if (!prefs) return std::nullopt;
    std::string text = prefs->get_string(k, "");
    // Empty text counts as no saved exercise and is not logged.
    if (text.empty()) return std::nullopt;
    std::string why;
    // The operation tells the decoder whether to expect fraction cases or whole-number examples,
    // so it must be the one the key was built from.
    std::optional<SavedExercise> ex = decode_saved_exercise(operation, text, &why);
    if (!ex) {
        // Left in place: the next store for this key replaces it.
        if (GameLog* log = svc::log()) log->warning("Math", "saved exercise ignored", {{"key", k}, {"reason", why}});
    }
    return ex;
}

std::optional<SessionPeek> MathSession::peek(const std::string& operation, int number) {
    std::optional<SavedExercise> ex = load_session(operation, number);
    // Peeking decodes the whole entry, so a menu shows progress only for an exercise that would
    // also load. A damaged entry is logged here as well.
    if (!ex) return std::nullopt;
    return SessionPeek{ex->done, ex->total()};
}

std::optional<SessionPeek> MathSession::peek(const std::string& operation, int number, int mode) {
    std::optional<SavedExercise> ex = load_keyed(operation, key(operation, number, mode));
    if (!ex) return std::nullopt;
    return SessionPeek{ex->done, ex->total()};
}

void MathSession::store(const std::string& operation, int number, const std::vector<MathExample>& examples,
                        const std::vector<int>& order, int done, double elapsed, int errors) {
    // The fields are filled by position and must follow the order in SavedExercise. The empty
    // cases list makes total() count the examples.
    store_exercise(operation, number, SavedExercise{examples, {}, order, done, elapsed, errors});
}

void MathSession::store(const std::string& operation, int number, const std::vector<FractionCase>& cases,
                        const std::vector<int>& order, int done, double elapsed, int errors) {
    store_exercise(operation, number, SavedExercise{{}, cases, order, done, elapsed, errors});
}

void MathSession::clear(const std::string& operation, int number) {
    if (suppress_persist) return;
    Prefs* prefs = svc::prefs();
    if (!prefs) return;
    std::string k = key(operation, number);
    // Without an entry there is nothing to erase, and the preferences are not saved needlessly. An
    // entry under the other order mode stays.
    if (!prefs->has_key(k)) return;
    prefs->erase(k);
    prefs->save();
}

}  // namespace tw
