package com.windleharbor.host;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.List;
import java.util.concurrent.atomic.AtomicReference;

/**
 * A script's call of one static native of the Java wire, as the platform would make it: from a Java thread that
 * is not the render thread, with the script's words turned into the parameters' types.
 */
final class WireCall {
    private static final String PACKAGE = "com.quorvanel.";
    private static final long LIMIT_MILLIS = 10_000;

    private WireCall() {}

    static void call(Script line) throws Failure {
        String target = line.args().get(0);
        List<String> words = line.args().subList(1, line.args().size());
        int dot = target.lastIndexOf('.');
        String className = PACKAGE + target.substring(0, dot), name = target.substring(dot + 1);
        Method method = find(line, className, name, words.size());
        Object[] values = new Object[words.size()];
        Class<?>[] types = method.getParameterTypes();
        for (int i = 0; i < values.length; ++i) values[i] = convert(line, types[i], words.get(i));

        AtomicReference<Object> result = new AtomicReference<>();
        AtomicReference<Throwable> thrown = new AtomicReference<>();
        Thread caller = new Thread(() -> {
            try {
                result.set(method.invoke(null, values));
            } catch (InvocationTargetException e) {
                thrown.set(e.getCause());
            } catch (Throwable e) {
                thrown.set(e);
            }
        }, "wire-call");
        caller.start();
        try {
            caller.join(LIMIT_MILLIS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        if (caller.isAlive()) throw line.failure("host: " + target + " did not return within 10 s");
        if (thrown.get() != null) throw line.failure("host: " + target + " threw " + thrown.get());
        String answer = method.getReturnType() == void.class ? "" : " = " + result.get();
        System.err.println("script: host " + target + "(" + String.join(", ", words) + ")" + answer);
    }

    private static Method find(Script line, String className, String name, int count) throws Failure {
        Class<?> type;
        try {
            type = Class.forName(className);
        } catch (ClassNotFoundException | LinkageError e) {
            throw line.failure("host: there is no class " + className);
        }
        for (Method method : type.getDeclaredMethods()) {
            if (method.getName().equals(name) && Modifier.isStatic(method.getModifiers())
                    && method.getParameterCount() == count) {
                method.setAccessible(true);
                return method;
            }
        }
        throw line.failure("host: " + className + " has no static " + name + " taking " + count + " arguments");
    }

    private static Object convert(Script line, Class<?> type, String word) throws Failure {
        try {
            if (type == String.class) return word;
            if (type == int.class || type == Integer.class) return Integer.parseInt(word);
            if (type == long.class || type == Long.class) return Long.parseLong(word);
            if (type == float.class || type == Float.class) return Float.parseFloat(word);
            if (type == double.class || type == Double.class) return Double.parseDouble(word);
            if (type == short.class || type == Short.class) return Short.parseShort(word);
            if (type == byte.class || type == Byte.class) return Byte.parseByte(word);
            if (type == boolean.class || type == Boolean.class) {
                if (word.equals("true") || word.equals("1")) return true;
                if (word.equals("false") || word.equals("0")) return false;
            }
        } catch (NumberFormatException e) {
            // reported below
        }
        throw line.failure("host: " + word + " is not a " + type.getSimpleName());
    }
}
