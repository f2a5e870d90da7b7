// The project's JavaScript: plain ES modules for the browser and node, checked by npm run lint.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['build/', 'node_modules/'] },
  js.configs.recommended,
  {
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      globals: { ...globals.browser, ...globals.node },
    },
    rules: {
      'no-var': 'error',
      'prefer-const': 'error',
      eqeqeq: 'error',
    },
  },
  {
    // Prepended to emscripten's CommonJS script, in its scope.
    files: ['web/command-line.js'],
    languageOptions: { sourceType: 'script' },
  },
];
