// Prepended to the wasm zendrel-calc: gives main what a native program gets from the command
// line. The environment is the process's own (its locale variables choose the language of
// --help), not emscripten's made-up one. The arguments are the bytes of the command line
// rather than node's UTF-8 strings, which would lose the code page 936 bytes that --gbk takes
// as they are; where /proc/self/cmdline does not hold the same arguments, node's strings are
// used.
/* global Module, ENV, HEAP32, HEAPU8, stackAlloc, _main, exit, handleException, thisProgram */
Module.preRun = () => {
  if (typeof ENV === 'undefined') return; // the program reads no variable
  // The variables emscripten would make up; each is the process's or none.
  for (const name of ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_']) ENV[name] = undefined;
  Object.assign(ENV, process.env);
};
Module.noInitialRun = true;
Module.onRuntimeInitialized = () => {
  const nodeArguments = process.argv.slice(2);
  let raw = nodeArguments.map((argument) => Buffer.from(argument));
  try {
    const entries = require('fs').readFileSync('/proc/self/cmdline');
    const all = [];
    for (let start = 0, end; start < entries.length; start = end + 1) {
      end = entries.indexOf(0, start);
      if (end < 0) end = entries.length;
      all.push(entries.subarray(start, end));
    }
    const own = all.slice(all.length - nodeArguments.length);
    if (own.every((bytes, i) => bytes.toString() === nodeArguments[i])) raw = own;
  } catch {
    // no /proc: node's strings, in UTF-8
  }
  const stored = [Buffer.from(thisProgram), ...raw].map((bytes) => {
    const address = stackAlloc(bytes.length + 1);
    HEAPU8.set(bytes, address);
    HEAPU8[address + bytes.length] = 0;
    return address;
  });
  const argv = stackAlloc((stored.length + 1) * 4);
  stored.forEach((address, i) => { HEAP32[(argv >> 2) + i] = address; });
  HEAP32[(argv >> 2) + stored.length] = 0;
  try {
    exit(_main(stored.length, argv), true);
  } catch (e) {
    handleException(e);
  }
};
