package velmora.jvmtest;

// Static and instance methods for the bridge's lookups, shaped like the app's own Java classes: a static
// getInstance handing out an object, instance methods called on it, strings both ways.
public class Greeter {
    private static Greeter instance;
    private final String name;
    private int calls;

    private Greeter(String name) { this.name = name; }

    public static Object getInstance() {
        if (instance == null)
            instance = new Greeter("Velmora");
        return instance;
    }

    public static int twice(int n) { return 2 * n; }

    // Text beyond ASCII, a character outside the Basic Multilingual Plane (the turkey) included.
    public static String getTitle() { return "Velmora \u2014 \u706b\u9e21 \ud83e\udd83"; }

    // How Java sees a string that came from native code: its code points, comma-separated in hex.
    public static String codePoints(String text) {
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(c -> {
            if (out.length() > 0)
                out.append(',');
            out.append(Integer.toHexString(c));
        });
        return out.toString();
    }

    public static void fail() { throw new IllegalStateException("thrown on purpose"); }

    // Enough null dereferences for the JIT to compile them into implicit null checks, which the JVM catches as
    // SIGSEGV in its own signal handler; then a full collection, which stops the native threads' Java work at
    // safepoints. Returns the number of NullPointerExceptions caught.
    public static int stressVM(int rounds) {
        int caught = 0;
        for (int i = 0; i < rounds; ++i) {
            try {
                caught += lengthOf(i % 2 == 0 ? null : "x") * 0;
            } catch (NullPointerException e) {
                ++caught;
            }
        }
        System.gc();
        return caught;
    }

    private static int lengthOf(String text) { return text.length(); }

    public String greet(String whom) {
        ++calls;
        return name + " greets " + whom;
    }

    public int getCalls() { return calls; }
}
