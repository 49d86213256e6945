package velmora.gamejvm;

import java.util.ArrayList;
import java.util.List;

// The calls the game made into the Java part, in order, for the native test to read back.
public final class Calls {
    private static final List<String> calls = new ArrayList<>();

    private Calls() {}

    public static synchronized void record(String call) { calls.add(call); }

    // The calls since the last take, one a line, and forgets them.
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
}
