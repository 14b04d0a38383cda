#!/bin/sh
# record-exit.sh OUT BINARY [ARGS...]: runs BINARY (started by WebKitWebDriver
# as its "browser") and writes its standard output to OUT.stdout and its exit
# code to OUT, so a test can see how the runtime ended.
out="$1"
shift
"$@" > "$out.stdout"
echo $? > "$out.tmp"
mv "$out.tmp" "$out"
