// The configuration parser on one global, for bench/page-config.mjs.
import { parseAppConfig } from '../ui/screen/layout/parse-app-config';

(window as unknown as { __parseAppConfig: typeof parseAppConfig }).__parseAppConfig = parseAppConfig;
