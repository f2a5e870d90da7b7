#!/usr/bin/env node
// zendrel-calc for node: the WebAssembly build of the command, with the native command's
// options, answers, messages and exit statuses (see zendrel-calc --help).
import { createRequire } from 'node:module';

createRequire(import.meta.url)('../lib/zendrel-calc.js');
