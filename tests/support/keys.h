#pragma once
// Keys for a console under test: a queue handed out one key at a time that
// throws KeysExhausted when it is empty (as a headless run does), and a
// screen sink that counts the beeps.
#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/headless.h"

namespace orbi::test {

class KeyQueue : public KeySource {
public:
    Key poll(int) override {
        if (on_poll) on_poll();
        if (keys.empty()) throw KeysExhausted{};
        Key k = keys.front();
        keys.pop_front();
        return k;
    }
    bool headless() const override { return true; }

    void push(const Key& k) { keys.push_back(k); }
    void push(std::initializer_list<Key> ks) { keys.insert(keys.end(), ks); }
    // Every byte of a CP866 text as one key.
    void push_bytes(std::string_view cp866) {
        for (char c : cp866) keys.push_back(Key(1, c));
    }
    // The keys of a text in key-script syntax ("ab<Enter><Up>").
    void push_script(std::string_view script) {
        for (const Key& k : parse_key_script(script)) keys.push_back(k);
    }
    size_t keys_left() const { return keys.size(); }

    std::deque<Key> keys;
    // Called each time a key is asked for, before the queue is looked at.
    std::function<void()> on_poll;
};

class BeepCounter : public ScreenSink {
public:
    void show(const Console& console) override {
        if (on_show) on_show(console);
    }
    void beep() override { ++beeps; }
    int beeps = 0;
    // Called each time the screen is shown (before a key, or a wait).
    std::function<void(const Console&)> on_show;
};

// Runs a dialog over scripted keys: true when it returned, false when it
// asked for more keys than the script holds.
template <class F>
bool completes(F&& dialog) {
    try {
        dialog();
        return true;
    } catch (const KeysExhausted&) {
        return false;
    }
}

}  // namespace orbi::test
